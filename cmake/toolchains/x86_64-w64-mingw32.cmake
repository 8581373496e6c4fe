# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the
# -posix ones: std::thread needs the POSIX thread model); programs run under
# wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Programs link the C++ run-time, libgcc and winpthread statically, so they
# run with no MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Quiet, and in the user's one prefix for these tests rather than ~/.wine,
# shared by every checkout. Not in the build tree: a prefix's drive Z: links
# to /, and tools that walk the tree (cargo listing the package's files)
# would follow it. The first program run in a new prefix creates it (10-20
# s); scripts/cross-tests does that once, before the tests, with
# `wineboot -i`, and passes this path.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(quorvan_cache $ENV{XDG_CACHE_HOME})
else()
  set(quorvan_cache $ENV{HOME}/.cache)
endif()
set(QUORVAN_WINEPREFIX ${quorvan_cache}/quorvan/wine CACHE PATH
  "The wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${QUORVAN_WINEPREFIX} wine)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
