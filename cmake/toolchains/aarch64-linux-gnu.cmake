# Cross build for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu.
set(QUORVAN_TRIPLE aarch64-linux-gnu)
set(QUORVAN_PROCESSOR aarch64)
set(QUORVAN_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
