# The project's own targets build without warnings; third-party code is not
# held to this, so the flags are applied per target.
function(kelvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor -Werror)
endfunction()
