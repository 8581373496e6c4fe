# How the C++ core, and the programs built on it, are compiled with CMake:
# C++17 without extensions, the project's warning set spelt for the compiler
# family, and the core itself always optimised and with hidden symbols, as
# the crate builds it. Used by core/ (unit tests) and bench/core/.
include_guard(GLOBAL)

# quorvan_cxx_settings(<target> [WERROR])
# C++17 and the warning set for <target>'s own sources; WERROR makes the
# warnings errors.
function(quorvan_cxx_settings target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WERROR" "" "")
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  # MSVC is also true for clang-cl, which takes cl's spelling.
  if(MSVC)
    # /EHsc: standard C++ exceptions, so the bad_alloc path unwinds with
    # cleanup. /permissive-: standard conformance. /utf-8: the sources are UTF-8.
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8 /EHsc)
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

# quorvan_add_core(<name> <core_dir> [WERROR] [OPTIMISATION <flag>])
# The core as a static library <name>, from the sources that
# <core_dir>/sources.txt lists (the list build.rs reads too). OPTIMISATION
# replaces the crate's level (-O2, or /O2 for MSVC), for benchmarks.
function(quorvan_add_core name core_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WERROR" "OPTIMISATION" "")
  file(STRINGS ${core_dir}/sources.txt sources REGEX "^[^#].*\\.cpp$")
  list(TRANSFORM sources PREPEND ${core_dir}/)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${core_dir})
  if(arg_WERROR)
    quorvan_cxx_settings(${name} WERROR)
  else()
    quorvan_cxx_settings(${name})
  endif()
  # Only the C entry is meant to leave the library that links the core.
  # CMake applies these where the compiler and object format have them.
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # The crate always optimises the core (it runs inside every debug build of
  # every user crate), so it is tested and timed optimised in every build
  # type. cl refuses /O2 beside the Debug configuration's /RTC1.
  if(arg_OPTIMISATION)
    target_compile_options(${name} PRIVATE ${arg_OPTIMISATION})
  elseif(MSVC)
    target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:/O2>)
  else()
    target_compile_options(${name} PRIVATE -O2)
  endif()
endfunction()
