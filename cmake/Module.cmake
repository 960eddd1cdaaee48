# quillbox_module(NAME [DEPS lib...] [SYSTEM_LIBS lib...])
#
# Builds every src/NAME/*.cc (except main.cc) into the static library
# qb_NAME, and every tests/NAME/*_test.cc into the test program
# test_NAME, whose cases CTest discovers.
function(quillbox_module name)
  cmake_parse_arguments(M "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cc$")
  if(sources)
    add_library(qb_${name} STATIC ${sources})
  else()
    add_library(qb_${name} INTERFACE)
  endif()
  get_target_property(kind qb_${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(qb_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(qb_${name} ${scope} ${M_DEPS} ${M_SYSTEM_LIBS})

  if(QUILLBOX_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cc)
    if(tests)
      file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_support.cc)
      add_executable(test_${name} ${tests} ${support})
      target_link_libraries(test_${name} PRIVATE qb_${name} GTest::gtest GTest::gtest_main)
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_definitions(test_${name} PRIVATE
        QB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QB_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 30
        PROPERTIES ENVIRONMENT "QB_SOURCE_DIR=${CMAKE_SOURCE_DIR};QB_BINARY_DIR=${CMAKE_BINARY_DIR}")
    endif()
  endif()
endfunction()

# quillbox_program(NAME MODULE_SOURCE_DIR DEPS lib...)
# An installed executable built from src/DIR/main.cc.
function(quillbox_program name dir)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/${dir}/main.cc)
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
