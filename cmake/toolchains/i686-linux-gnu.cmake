# Cross build for 32-bit x86 Linux (32-bit size_t, no 128-bit integer type)
# with Debian's g++-i686-linux-gnu.
set(QUORVAN_TRIPLE i686-linux-gnu)
set(QUORVAN_PROCESSOR i686)
set(QUORVAN_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
# qemu-i386 7.2 hangs creating a thread in a dynamically linked program (a
# statically linked one runs, natively too), so the programs link statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
