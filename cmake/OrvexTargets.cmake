# orvex_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Builds every .cpp of the calling folder into the library orvex_<name> (alias orvex::<name>),
# exported and installed with its headers under include/<folder>.
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(orvex_${name} ${sources} ${headers})
    target_include_directories(orvex_${name} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvex>)
    target_link_libraries(orvex_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()  # a folder of headers only
    add_library(orvex_${name} INTERFACE ${headers})
    target_include_directories(orvex_${name} INTERFACE
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvex>)
    target_link_libraries(orvex_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(orvex::${name} ALIAS orvex_${name})
  set_target_properties(orvex_${name} PROPERTIES EXPORT_NAME ${name})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(TARGETS orvex_${name} EXPORT OrvexTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvex/${rel})
endfunction()

# orvex_program(<name> SOURCES <files>... [DEPS <targets>...])
# A program of the system; lands in build/bin and is installed.
function(orvex_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# orvex_test(<name> [DEPS <targets>...])
# One test program per folder of tests/: every .cpp of the calling folder, with the shared test main
# that gives each test a fresh temporary machine (ORVEX_ROOT, XDG folders, semaphore folder).
function(orvex_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)  # a test folder whose first tests are still to come
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE orvex_testsupport ${ARG_DEPS})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ORVEX_TEST_BIN=${CMAKE_BINARY_DIR}/bin")
endfunction()
