# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu); test programs run under qemu user emulation
# (qemu-user-static), so ctest works as on the build machine:
#
#   cmake -S . -B build-arm64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# The binaries are linked dynamically. qemu takes their dynamic loader and C
# library from SIMPLECALC_ARM64_ROOT: the cross compiler's own sysroot by
# default, or "/" where Debian's arm64 packages are installed through
# multiarch (libc6:arm64 and the rest live in /usr/lib/aarch64-linux-gnu).
# A dynamic C library is what loads the locales the tests compile with
# localedef and point LOCPATH at.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(SIMPLECALC_ARM64_ROOT /usr/aarch64-linux-gnu CACHE PATH
  "Where qemu finds the arm64 dynamic loader and libraries")
# try_compile projects see the toolchain file again; hand them the choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SIMPLECALC_ARM64_ROOT)

find_program(SIMPLECALC_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIMPLECALC_QEMU_AARCH64} -L ${SIMPLECALC_ARM64_ROOT})

# Programs (moc, pkg-config's helpers) are the build machine's; libraries,
# headers and CMake packages only the target's: Debian keeps arm64 ones
# under the multiarch folders (/usr/lib/aarch64-linux-gnu, found through
# CMAKE_LIBRARY_ARCHITECTURE) and the cross sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
