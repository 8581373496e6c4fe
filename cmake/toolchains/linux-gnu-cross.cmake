# What every Linux cross build shares, included by the per-target toolchain
# files after they set QUORVAN_TRIPLE (the Debian cross compiler's prefix),
# QUORVAN_PROCESSOR and QUORVAN_QEMU: Debian's cross compilers, programs run
# under qemu-user with the target's libraries as the root, and libraries and
# headers found only there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVAN_PROCESSOR})
set(CMAKE_C_COMPILER ${QUORVAN_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVAN_TRIPLE}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVAN_QEMU} -L /usr/${QUORVAN_TRIPLE})

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVAN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
