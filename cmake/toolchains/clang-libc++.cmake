# Native build with clang and LLVM's libc++ instead of libstdc++, as on
# macOS. GoogleTest as installed is built against libstdc++, so the build
# makes its own against libc++.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(QUORVAN_GTEST_FROM_SOURCE ON CACHE BOOL "Build GoogleTest from source with this build's compiler")
# clang 14's optimiser never finishes some of the tests' helpers against
# libc++ at -O3 (an inline function building a vector of strings, inlined
# into its caller); -O2 is what the crate builds the core with anyway.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for Release builds")
