# Cross build for 64-bit ARM Linux: Debian's cross compiler (g++-aarch64-linux-gnu) and Debian's
# arm64 packages installed side by side with the build machine's (multiarch, under
# /usr/lib/aarch64-linux-gnu). Programs run under qemu's user emulation, the C library and the
# loader taken from the cross compiler's sysroot. `scripts/setup --arm64` installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(GAME_ARM64_SYSROOT /usr/aarch64-linux-gnu)

# Libraries, headers and CMake packages of the target: multiarch keeps them apart by folder,
# and pkg-config must read only the target's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest (and gtest_discover_tests) run the target's programs through qemu; no binfmt needed.
# The loader is the sysroot's, so the C library must be too: multiarch's libc6:arm64 is another
# build of the same glibc, and the sysroot's loader with it hangs in the first pthread_create.
find_program(GAME_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(GAME_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GAME_QEMU_AARCH64} -L ${GAME_ARM64_SYSROOT} -E
                                    LD_LIBRARY_PATH=${GAME_ARM64_SYSROOT}/lib)
endif()
