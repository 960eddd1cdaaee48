# quillbox_module(NAME [DEPS lib...] [SYSTEM_LIBS lib...] [PART name stem...])
#
# Builds every src/NAME/*.cc (except main.cc) into the static library
# qb_NAME, and every tests/NAME/*_test.cc into the test program
# test_NAME, whose cases CTest discovers.
#
# DEPS names the modules (qb_...) whose headers this module may include;
# the module-order check holds every module to that, directly or
# transitively declared.
#
# PART name stem... builds src/NAME/stem.cc of the stems given into a
# library of their own, qb_NAME_name, which qb_NAME links. A part may
# include only its own headers, so a program that must link nothing else
# of the project can link the part alone.
function(quillbox_module name)
  cmake_parse_arguments(M "" "" "DEPS;SYSTEM_LIBS;PART" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cc$")
  if(M_PART)
    list(POP_FRONT M_PART part)
    set(part_target qb_${name}_${part})
    set(part_sources "")
    set(part_headers "")
    set(part_files "")
    foreach(stem IN LISTS M_PART)
      list(APPEND part_headers ${name}/${stem}.h)
      list(APPEND part_files ${stem}.h)
      if(EXISTS ${CMAKE_SOURCE_DIR}/src/${name}/${stem}.cc)
        list(APPEND part_sources ${CMAKE_SOURCE_DIR}/src/${name}/${stem}.cc)
        list(APPEND part_files ${stem}.cc)
      endif()
    endforeach()
    list(REMOVE_ITEM sources ${part_sources})
    add_library(${part_target} STATIC ${part_sources})
    target_include_directories(${part_target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    set_property(GLOBAL APPEND PROPERTY QB_MODULE_TARGETS ${part_target})
    set_property(GLOBAL PROPERTY QB_DIR_${part_target} src/${name})
    set_property(GLOBAL PROPERTY QB_DEPS_${part_target} "")
    set_property(GLOBAL PROPERTY QB_HEADERS_${part_target} ${part_headers})
    set_property(GLOBAL PROPERTY QB_FILES_${part_target} ${part_files})
    list(APPEND M_DEPS ${part_target})
  endif()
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
  quillbox_record_module(qb_${name} src/${name} ${M_DEPS})

  if(QUILLBOX_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cc)
    if(tests)
      file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_support.cc)
      add_executable(test_${name} ${tests} ${support})
      target_link_libraries(test_${name} PRIVATE qb_${name} qb_test_support GTest::gtest GTest::gtest_main)
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_definitions(test_${name} PRIVATE
        QB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QB_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 30
        PROPERTIES ENVIRONMENT "QB_SOURCE_DIR=${CMAKE_SOURCE_DIR};QB_BINARY_DIR=${CMAKE_BINARY_DIR}")
      quillbox_record_module(test_${name} tests/${name} qb_${name} qb_test_support)
    endif()
  endif()
endfunction()

# quillbox_program(NAME MODULE_SOURCE_DIR DEPS lib...)
# An installed executable built from src/DIR/main.cc.
function(quillbox_program name dir)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/${dir}/main.cc)
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  # The C++ runtime is linked in: loading it as a shared library, and
  # binding its thousands of symbols, took a third of the shell's start
  # (twice over, launcher and shell). The sanitizers bring their own.
  if(NOT QUILLBOX_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  # main.cc is checked with the module of its directory, or with the
  # program's own DEPS where the directory has no module.
  if(NOT TARGET qb_${dir})
    quillbox_record_module(${name} src/${dir} ${P_DEPS})
    set_property(GLOBAL PROPERTY QB_FILES_${name} main.cc)
  endif()
endfunction()

# Remembers what the module-order check needs: the directory a target's
# files are in and the project targets it declares.
function(quillbox_record_module target dir)
  set(deps "")
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^qb_")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QB_MODULE_TARGETS ${target})
  set_property(GLOBAL PROPERTY QB_DIR_${target} ${dir})
  set_property(GLOBAL PROPERTY QB_DEPS_${target} "${deps}")
endfunction()

# Writes the recorded modules into a file for cmake/CheckModuleOrder.cmake
# and makes the build run that check: a module that includes a header of
# a module it does not declare fails the build, naming the include.
function(quillbox_module_order_check)
  get_property(targets GLOBAL PROPERTY QB_MODULE_TARGETS)
  set(text "set(QB_MODULE_TARGETS \"${targets}\")\n")
  foreach(t IN LISTS targets)
    foreach(field DIR DEPS HEADERS FILES)
      get_property(value GLOBAL PROPERTY QB_${field}_${t})
      string(APPEND text "set(QB_${field}_${t} \"${value}\")\n")
    endforeach()
  endforeach()
  set(map ${CMAKE_BINARY_DIR}/module_order.cmake)
  file(WRITE ${map} "${text}")
  set(check ${CMAKE_COMMAND} -DQB_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DQB_MODULE_MAP=${map}
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckModuleOrder.cmake)
  add_custom_target(module_order ALL COMMAND ${check} VERBATIM)
  if(QUILLBOX_TESTS)
    add_test(NAME build.ModuleOrder COMMAND ${check})
  endif()
endfunction()

# quillbox_add_to_every_program(SOURCE)
# Compiles SOURCE (an absolute path) into every executable defined so far,
# in every directory.
function(quillbox_add_to_every_program source)
  set(directories ${CMAKE_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "EXECUTABLE")
        target_sources(${t} PRIVATE ${source})
      endif()
    endforeach()
  endwhile()
endfunction()
