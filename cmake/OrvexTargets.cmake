# orvex_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...] [PACKAGES <packages>...]
#               [PKG_REQUIRES <modules>...] [PKG_LIBS <flags>...])
# Builds every .cpp of the calling folder into the library orvex_<name> (alias orvex::<name>), which
# requires C++20 of everything that uses it, and installs it as the package component <name>: its headers
# under include/orvex/<folder>, its targets in their own export file, and a pkg-config file orvex-<name>.pc.
# PACKAGES are the CMake packages an installed host needs to find for it (as find_package takes them, one
# word each); PKG_REQUIRES the pkg-config modules and PKG_LIBS the linker flags a host built without CMake
# needs besides the component's own.
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;PACKAGES;PKG_REQUIRES;PKG_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # Tables that headers include to make declarations from (X-macro files); installed beside the headers.
  file(GLOB tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.def)
  if(sources)
    add_library(orvex_${name} ${sources} ${headers})
    set(scope PUBLIC)
    target_link_libraries(orvex_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()  # a folder of headers only
    add_library(orvex_${name} INTERFACE ${headers})
    set(scope INTERFACE)
    target_link_libraries(orvex_${name} INTERFACE ${ARG_DEPS})
  endif()
  target_include_directories(orvex_${name} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvex>)
  target_compile_features(orvex_${name} ${scope} cxx_std_20)
  add_library(orvex::${name} ALIAS orvex_${name})
  set_target_properties(orvex_${name} PROPERTIES EXPORT_NAME ${name})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES ${headers} ${tables} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvex/${rel})

  set(components)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^orvex::(.+)$")
      list(APPEND components ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(pkg_libs)
  if(sources)
    set(pkg_libs "-lorvex_${name}")
  endif()
  list(APPEND pkg_libs ${ARG_PKG_LIBS})
  orvex_component(${name} COMPONENTS ${components} PACKAGES ${ARG_PACKAGES} PKG_REQUIRES ${ARG_PKG_REQUIRES}
    PKG_LIBS ${pkg_libs} DESCRIPTION "ORVEX components: ${rel}")
endfunction()

# orvex_component(<name> [COMPONENTS <components>...] [PACKAGES ...] [PKG_REQUIRES ...] [PKG_LIBS ...]
#                 [DESCRIPTION <text>])
# Installs the target orvex_<name> as the package component <name> (see orvex_library) and records what
# the package file needs to know of it: the components and packages it needs.
function(orvex_component name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "COMPONENTS;PACKAGES;PKG_REQUIRES;PKG_LIBS" ${ARGN})
  install(TARGETS orvex_${name} EXPORT Orvex_${name}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvex-objects)
  install(EXPORT Orvex_${name} NAMESPACE orvex:: FILE Orvex_${name}Targets.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Orvex)
  set_property(GLOBAL APPEND PROPERTY ORVEX_COMPONENTS ${name})
  set_property(GLOBAL PROPERTY ORVEX_COMPONENT_${name}_COMPONENTS ${ARG_COMPONENTS})
  set_property(GLOBAL PROPERTY ORVEX_COMPONENT_${name}_PACKAGES ${ARG_PACKAGES})

  list(TRANSFORM ARG_COMPONENTS PREPEND "orvex-")
  list(APPEND ARG_COMPONENTS ${ARG_PKG_REQUIRES})
  list(JOIN ARG_COMPONENTS " " requires)
  list(JOIN ARG_PKG_LIBS " " libs)
  # The file names its prefix relative to its own folder, so the package can be installed anywhere.
  file(RELATIVE_PATH pc_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/orvex-component.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/orvex-${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/orvex-${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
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
