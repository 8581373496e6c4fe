# Cross build for IBM Z Linux (big-endian) with Debian's g++-s390x-linux-gnu.
set(QUORVAN_TRIPLE s390x-linux-gnu)
set(QUORVAN_PROCESSOR s390x)
set(QUORVAN_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
