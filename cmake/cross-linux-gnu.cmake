# Cross build for another Debian architecture with Debian's cross compiler
# (g++-<GNU type>); test programs run under qemu user emulation (static
# qemu-<arch>-static from Debian 12's and 13's qemu-user-static, or qemu-<arch>
# from unstable's qemu-user, which is static there), so ctest works as on the
# build machine:
#
#   cmake -S . -B build-armhf -G Ninja -DSIMPLECALC_TARGET_ARCH=armhf \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake
#
# SIMPLECALC_TARGET_ARCH is the Debian architecture: one of those in the
# table below.
#
# The binaries are linked dynamically. qemu takes their dynamic loader and C
# library from SIMPLECALC_TARGET_ROOT: the cross compiler's own sysroot by
# default, or "/" where Debian's packages of that architecture are installed
# through multiarch (libc6:armhf and the rest live in
# /usr/lib/arm-linux-gnueabihf). A dynamic C library is what loads the
# locales the tests compile with localedef and point LOCPATH at.

# Debian architecture, GNU type (the compiler's prefix, the sysroot
# /usr/<type>, and its first part the processor, as Debian's own cross
# builds name it), multiarch folder, qemu's name.
set(SIMPLECALC_CROSS_TARGETS
  "arm64    aarch64-linux-gnu        aarch64-linux-gnu        aarch64"
  "armhf    arm-linux-gnueabihf      arm-linux-gnueabihf      arm"
  "armel    arm-linux-gnueabi        arm-linux-gnueabi        arm"
  "i386     i686-linux-gnu           i386-linux-gnu           i386"
  "s390x    s390x-linux-gnu          s390x-linux-gnu          s390x"
  "ppc64el  powerpc64le-linux-gnu    powerpc64le-linux-gnu    ppc64le"
  "riscv64  riscv64-linux-gnu        riscv64-linux-gnu        riscv64"
  "mips64el mips64el-linux-gnuabi64  mips64el-linux-gnuabi64  mips64el")

set(SIMPLECALC_TARGET_ARCH "${SIMPLECALC_TARGET_ARCH}" CACHE STRING "Debian architecture to build for")
foreach(row IN LISTS SIMPLECALC_CROSS_TARGETS)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 0 arch)
  if(arch STREQUAL SIMPLECALC_TARGET_ARCH)
    list(GET row 1 simplecalc_gnu_type)
    list(GET row 2 simplecalc_multiarch)
    list(GET row 3 simplecalc_qemu)
  endif()
endforeach()
if(NOT simplecalc_gnu_type)
  string(REGEX REPLACE " +[^;]*" "" known "${SIMPLECALC_CROSS_TARGETS}")
  message(FATAL_ERROR "SIMPLECALC_TARGET_ARCH='${SIMPLECALC_TARGET_ARCH}': not one of ${known}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" simplecalc_processor ${simplecalc_gnu_type})
set(CMAKE_SYSTEM_PROCESSOR ${simplecalc_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${simplecalc_multiarch})

set(CMAKE_C_COMPILER ${simplecalc_gnu_type}-gcc)
set(CMAKE_CXX_COMPILER ${simplecalc_gnu_type}-g++)

set(SIMPLECALC_TARGET_ROOT /usr/${simplecalc_gnu_type} CACHE PATH
  "Where qemu finds the target's dynamic loader and libraries")
# try_compile projects see the toolchain file again; hand them the choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SIMPLECALC_TARGET_ARCH SIMPLECALC_TARGET_ROOT)

find_program(SIMPLECALC_QEMU NAMES qemu-${simplecalc_qemu}-static qemu-${simplecalc_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIMPLECALC_QEMU} -L ${SIMPLECALC_TARGET_ROOT})

# Programs (moc, pkg-config's helpers) are the build machine's; libraries,
# headers and CMake packages only the target's: Debian keeps them under the
# multiarch folders (/usr/lib/<multiarch>, found through
# CMAKE_LIBRARY_ARCHITECTURE) and the cross sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${simplecalc_gnu_type} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(PKG_CONFIG_EXECUTABLE ${simplecalc_gnu_type}-pkg-config)
