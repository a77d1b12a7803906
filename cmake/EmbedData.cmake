# Builds the files under data/ into a target, so that the program never reads
# a data file at run time.
#
#   kelvane_embed_data(<target>)
#
# Call it in the directory that defines <target>. Every data/**/*.txt and
# data/**/*.wav becomes a byte array in a generated source, reached through
# data/Builtin.h (generated; its folder is added to the target's PUBLIC include
# directories): data/swd1/items.txt -> std::string_view kelvane::data::swd1::items().
#
# Texts are UTF-8 at rest and GBK bytes in the program, so .txt files are
# converted with iconv during the build; a character GBK lacks fails the build
# and names the file, line and character. Sounds are taken byte for byte.
#
# The same file is the build step: the custom commands run it with
# `cmake -P` on the build host, which is what makes it work when
# cross-compiling.

# Build step (script mode): one data file -> one generated source.
#   -DKIND=text|binary -DINPUT=<data file> -DOUTPUT=<.cpp> -DNAME=<relative path>
#   -DNAMESPACE=<a::b> -DFUNCTION=<name> [-DICONV=<iconv executable>]
if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(argument KIND INPUT OUTPUT NAME NAMESPACE FUNCTION)
    if(NOT DEFINED ${argument})
      message(FATAL_ERROR "EmbedData.cmake: -D${argument}=... is missing")
    endif()
  endforeach()

  set(bytes_file "${INPUT}")
  if(KIND STREQUAL "text")
    set(bytes_file "${OUTPUT}.gbk")
    execute_process(
      COMMAND "${ICONV}" -f UTF-8 -t GBK "${INPUT}"
      OUTPUT_FILE "${bytes_file}"
      ERROR_VARIABLE iconv_error
      RESULT_VARIABLE iconv_result)
    if(NOT iconv_result EQUAL 0)
      file(REMOVE "${bytes_file}")
      # iconv reports the byte offset of the first character it cannot
      # convert; a line number and the character's UTF-8 bytes let the
      # author find it without a hex editor.
      if(iconv_error MATCHES "position ([0-9]+)")
        set(position ${CMAKE_MATCH_1})
        set(line 1)
        if(position GREATER 0)
          # Counted in hex, because a text-mode read with LIMIT returned more
          # bytes than asked for (CMake 3.25). The blank after each byte keeps
          # "0a" from matching across two bytes.
          file(READ "${INPUT}" before LIMIT ${position} HEX)
          string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " before "${before}")
          string(REGEX MATCHALL "0a " newlines "${before}")
          list(LENGTH newlines newline_count)
          math(EXPR line "${newline_count} + 1")
        endif()
        file(READ "${INPUT}" character OFFSET ${position} LIMIT 4 HEX)
        message(FATAL_ERROR
          "data/${NAME}, line ${line}: a character GBK cannot hold, or bytes that are not UTF-8 "
          "(bytes from there: ${character}). Data texts are UTF-8 and the program shows them as GBK; "
          "replace the character with one GBK has (a UTF-8 byte order mark counts as one too).")
      endif()
      message(FATAL_ERROR "data/${NAME}: iconv could not convert it from UTF-8 to GBK: ${iconv_error}")
    endif()
  endif()

  file(READ "${bytes_file}" hex HEX)
  if(KIND STREQUAL "text")
    file(REMOVE "${bytes_file}")
  endif()
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")

  if(size EQUAL 0)
    # C++ has no zero-length arrays; the view's size stays 0.
    set(array "0x00,")
  else()
    # A few regular-expression passes over the whole text, 16 bytes a line:
    # quick enough for files of some hundred KB, unlike a loop per byte.
    string(REPEAT "[0-9a-f]" 32 line_pattern)
    string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "\n$" "" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${hex}")
  endif()

  string(CONCAT source
    "// Generated from data/${NAME} by cmake/EmbedData.cmake; edit the data file.\n"
    "#include \"data/Builtin.h\"\n"
    "\n"
    "namespace kelvane::data")
  if(NOT NAMESPACE STREQUAL "")
    string(APPEND source "::${NAMESPACE}")
  endif()
  # The bytes live inside their accessor, so that the generated sources of one
  # folder can share a unity build's translation unit without a clash.
  string(APPEND source " {\n"
    "std::string_view ${FUNCTION}() noexcept {\n"
    "    static const unsigned char bytes[] = {\n"
    "${array}\n"
    "    };\n"
    "    return {reinterpret_cast<const char*>(bytes), ${size}};\n"
    "}\n"
    "} // namespace\n")
  file(WRITE "${OUTPUT}.tmp" "${source}")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

# A C++ name from a file or folder name: '-' becomes '_'; anything else that
# C++ does not allow in a name stops the configuration rather than being
# silently mangled into a name nobody would guess.
function(_kelvane_data_identifier out name path)
  string(REPLACE "-" "_" identifier "${name}")
  if(NOT identifier MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "kelvane_embed_data: data/${path}: \"${name}\" cannot be made a C++ name; "
                        "use letters, digits, '_' and '-' only, not starting with a digit.")
  endif()
  set(${out} "${identifier}" PARENT_SCOPE)
endfunction()

function(kelvane_embed_data target)
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    # Generated sources only reach a target of the directory that made them.
    message(FATAL_ERROR "kelvane_embed_data(${target}) must be called in ${target_dir}/CMakeLists.txt")
  endif()

  set(data_dir "${PROJECT_SOURCE_DIR}/data")
  set(generated_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${data_dir}" "${data_dir}/*.txt" "${data_dir}/*.wav")
  list(SORT files)

  set(iconv "")
  if(files MATCHES "\\.txt(;|$)")
    # The host's iconv, also when a toolchain file restricts searches to the
    # target's root: the conversion runs on the build machine.
    find_program(KELVANE_ICONV_EXECUTABLE iconv NO_CMAKE_FIND_ROOT_PATH)
    if(NOT KELVANE_ICONV_EXECUTABLE)
      message(FATAL_ERROR "kelvane_embed_data: iconv was not found; it converts data/**/*.txt from UTF-8 "
                          "to GBK during the build (Debian: package libc-bin).")
    endif()
    set(iconv "${KELVANE_ICONV_EXECUTABLE}")
  endif()

  set(sources "")
  set(functions "")      # qualified names, to catch two files with one accessor
  set(namespaces "")     # qualified names of every namespace used
  set(namespace_keys "")
  foreach(path IN LISTS files)
    get_filename_component(folder "${path}" DIRECTORY)
    get_filename_component(stem "${path}" NAME_WLE)
    get_filename_component(extension "${path}" LAST_EXT)

    set(namespace "")
    if(NOT folder STREQUAL "")
      string(REPLACE "/" ";" parts "${folder}")
      foreach(part IN LISTS parts)
        _kelvane_data_identifier(part_name "${part}" "${path}")
        if(namespace STREQUAL "")
          set(namespace "${part_name}")
        else()
          set(namespace "${namespace}::${part_name}")
        endif()
        list(APPEND namespaces "${namespace}")
      endforeach()
    endif()
    _kelvane_data_identifier(function "${stem}" "${path}")
    if(namespace STREQUAL "")
      set(qualified "${function}")
    else()
      set(qualified "${namespace}::${function}")
    endif()
    string(MAKE_C_IDENTIFIER "file_of_${qualified}" file_of)
    if(qualified IN_LIST functions)
      message(FATAL_ERROR "kelvane_embed_data: data/${${file_of}} and data/${path} would both become "
                          "kelvane::data::${qualified}(); rename one of them.")
    endif()
    list(APPEND functions "${qualified}")
    set(${file_of} "${path}")

    if(extension STREQUAL ".txt")
      set(kind text)
    else()
      set(kind binary)
    endif()
    set(output "${generated_dir}/data/${path}.cpp")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -DKIND=${kind} "-DINPUT=${data_dir}/${path}" "-DOUTPUT=${output}"
              "-DNAME=${path}" "-DNAMESPACE=${namespace}" "-DFUNCTION=${function}" "-DICONV=${iconv}"
              -P "${script}"
      DEPENDS "${data_dir}/${path}" "${script}"
      COMMENT "Embedding data/${path}"
      VERBATIM)
    list(APPEND sources "${output}")

    # Declarations are gathered per namespace; the root namespace gets the
    # key "." because an empty string cannot be a list element.
    set(key ".")
    if(NOT namespace STREQUAL "")
      set(key "${namespace}")
    endif()
    if(NOT key IN_LIST namespace_keys)
      list(APPEND namespace_keys "${key}")
    endif()
    string(MAKE_C_IDENTIFIER "declarations_${key}" declarations)
    string(APPEND ${declarations} "std::string_view ${function}() noexcept; // data/${path}\n")
  endforeach()

  foreach(qualified IN LISTS functions)
    if(qualified IN_LIST namespaces)
      message(FATAL_ERROR "kelvane_embed_data: kelvane::data::${qualified} would be both a function and "
                          "a namespace; rename the file or the folder under data/.")
    endif()
  endforeach()

  # The header depends only on which files exist, which the glob above
  # re-checks at every build, so it is written at configure time, and only
  # when its text changes, so that its users do not recompile for nothing.
  string(CONCAT header
    "// Generated by cmake/EmbedData.cmake from the files under data/.\n"
    "// Each accessor views one file's bytes, built into the program: texts as GBK\n"
    "// (converted from UTF-8 at build time), other files as they are.\n"
    "#pragma once\n"
    "\n"
    "#include <string_view>\n")
  foreach(key IN LISTS namespace_keys)
    if(key STREQUAL ".")
      string(APPEND header "\nnamespace kelvane::data {\n")
    else()
      string(APPEND header "\nnamespace kelvane::data::${key} {\n")
    endif()
    string(MAKE_C_IDENTIFIER "declarations_${key}" declarations)
    string(APPEND header "${${declarations}}}\n")
  endforeach()
  set(header_file "${generated_dir}/data/Builtin.h")
  file(WRITE "${header_file}.new" "${header}")
  file(COPY_FILE "${header_file}.new" "${header_file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${header_file}.new")

  target_sources(${target} PRIVATE ${sources} "${header_file}")
  target_include_directories(${target} PUBLIC "${generated_dir}")
endfunction()
