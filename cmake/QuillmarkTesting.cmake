# GoogleTest for both worlds: the installed one natively, Debian's sources for mingw.
if(QUILLMARK_FUZZ)
  # The fuzz build makes only the fuzz targets.
  return()
endif()

enable_testing()
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(QM_GTEST_LIBS gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  set(QM_GTEST_LIBS GTest::gtest GTest::gtest_main)
endif()

# qm_add_test(<name> SOURCES ... LIBS ... [PROPERTIES ...] [FULL_DISK]): one test program,
# its cases known to ctest; PROPERTIES go to every case (e.g. RESOURCE_LOCK for a shared
# folder). FULL_DISK: the cases run as on a disk that fills, no file allowed past 1 MB;
# under Wine through tests/support/full_disk.sh, natively tests/support/full_disk.h sets
# the limit inside the program. Neither needs root or a drive of its own.
# Discovery runs at test time: under Wine a build-time discovery times out on a cold prefix.
function(qm_add_test name)
  cmake_parse_arguments(ARG "FULL_DISK" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_FULL_DISK AND CMAKE_CROSSCOMPILING)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
                 ${CMAKE_SOURCE_DIR}/tests/support/full_disk.sh ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${QM_GTEST_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()

