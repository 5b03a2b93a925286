# GoogleTest built from its sources with this build's compiler, for a target
# that has no GoogleTest library installed (the cross builds). The
# sources are Debian's googletest package.
set(SIMPLECALC_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${SIMPLECALC_GTEST_SOURCES}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${SIMPLECALC_GTEST_SOURCES} "
                      "(Debian package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SIMPLECALC_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
