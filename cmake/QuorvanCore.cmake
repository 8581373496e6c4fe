# How the C++ core, and the programs built on it, are compiled with CMake:
# C++17 without extensions, the project's warning set spelt for the compiler
# family, and the core itself as the crate builds it: its two translation
# units (core/units), at -O1 with the crate's flags, in every build type.
# Used by tests/core (unit tests) and bench/core.
include_guard(GLOBAL)

# The GCC and Clang flags the build script gives every compile of the core,
# one a line, read from the one file that holds them.
set(QUORVAN_CORE_FLAGS_FILE ${CMAKE_CURRENT_LIST_DIR}/../buildscript/core_flags.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVAN_CORE_FLAGS_FILE})
file(STRINGS ${QUORVAN_CORE_FLAGS_FILE} QUORVAN_CORE_FLAGS REGEX "^-")

# quorvan_cxx_settings(<target> [WERROR])
# C++17 and the warning set for <target>'s own sources; WERROR makes the
# warnings errors.
function(quorvan_cxx_settings target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WERROR" "" "")
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  # MSVC is also true for clang-cl, which takes cl's spelling.
  if(MSVC)
    # /permissive-: standard conformance. /utf-8: the sources are UTF-8.
    # Exceptions are each target's own: the core has none
    # (quorvan_crate_flags), GoogleTest needs them (quorvan_exceptions).
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    if(arg_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wpedantic)
    if(arg_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  else()
    message(FATAL_ERROR
      "No warning flags are known for the ${CMAKE_CXX_COMPILER_ID} compiler; "
      "the core is built with GCC, Clang, Apple clang or MSVC.")
  endif()
endfunction()

# quorvan_exceptions(<target>)
# Standard C++ exceptions for a program around the core (tests,
# benchmarks): MSVC's cl leaves them off unless asked.
function(quorvan_exceptions target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /EHsc)
  endif()
endfunction()

# quorvan_core_sources(<out> <core_dir> [UNITS])
# The core's sources, in <core_dir>: with UNITS the translation units the
# crate compiles (units/*.cpp), else every source file those units include.
# A core without units (a copy of an older commit, for benchmarks) lists its
# sources in sources.txt, and is compiled one file at a time.
function(quorvan_core_sources out core_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "UNITS" "" "")
  file(GLOB units ${core_dir}/units/*.cpp)
  if(NOT units)
    file(STRINGS ${core_dir}/sources.txt sources REGEX "^[^#].*\\.cpp$")
    list(TRANSFORM sources PREPEND ${core_dir}/)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  if(arg_UNITS)
    set(${out} ${units} PARENT_SCOPE)
    return()
  endif()
  set(sources "")
  foreach(unit IN LISTS units)
    file(STRINGS ${unit} lines REGEX "^#include \"\\.\\./[^\"]+\\.cpp\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"\\.\\./([^\"]+)\".*" "\\1" source "${line}")
      list(APPEND sources ${core_dir}/${source})
    endforeach()
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${core_dir}/units/*.cpp include no source")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# quorvan_add_core(<name> <core_dir> [WERROR] [OPTIMISATION <flag>])
# The core as a static library <name>, built as the crate builds it: its
# translation units (core/units, which build.rs compiles) with the crate's
# flags, -O1 among them (or /O2 for MSVC, which cc chooses there).
# OPTIMISATION replaces that level, for benchmarks.
function(quorvan_add_core name core_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WERROR" "OPTIMISATION" "")
  quorvan_core_sources(units ${core_dir} UNITS)
  add_library(${name} STATIC ${units})
  target_include_directories(${name} PUBLIC ${core_dir})
  if(arg_WERROR)
    quorvan_cxx_settings(${name} WERROR)
  else()
    quorvan_cxx_settings(${name})
  endif()
  quorvan_crate_flags(${name})
  if(arg_OPTIMISATION)
    target_compile_options(${name} PRIVATE ${arg_OPTIMISATION})
  endif()
endfunction()

# quorvan_crate_flags(<target>)
# The flags build.rs compiles the core with: for GCC and Clang those of
# buildscript/core_flags.txt and -fPIC (none for Windows); for MSVC, through
# cc, /O2 /EHs-c- /D_HAS_EXCEPTIONS=0 /GR- /permissive- /utf-8. They come
# after the build type's own flags, so the core is the same in every build
# type; build.rs defines no NDEBUG.
function(quorvan_crate_flags target)
  # Spelt out, as build.rs spells them: CMake's visibility properties become
  # other flags on MinGW.
  if(MSVC)
    # cl refuses /O2 beside the Debug configuration's /RTC1.
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:/O2> /EHs-c- /D_HAS_EXCEPTIONS=0 /GR- /UNDEBUG)
  else()
    target_compile_options(${target} PRIVATE ${QUORVAN_CORE_FLAGS} -UNDEBUG)
    if(NOT WIN32)
      target_compile_options(${target} PRIVATE -fPIC)
    endif()
  endif()
endfunction()
