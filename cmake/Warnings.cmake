# The project's own targets build without warnings; third-party code is not
# held to this, so the flags are applied per target. Missing field
# initializers are allowed: every field of the project's records has a
# default, and tables of controls name only what differs from it.
function(kelvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror)
endfunction()
