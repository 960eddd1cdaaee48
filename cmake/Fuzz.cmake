# quillbox_fuzz_target(NAME SOURCES src... [TEST test-name RUNS n])
#
# A fuzz target: the sources define LLVMFuzzerTestOneInput, and
# FuzzRandomInput (tools/fuzz/fuzz_driver.h) for the plain driver. Where
# the compiler offers libFuzzer the target is a libFuzzer program with the
# address and undefined-behaviour sanitizers; elsewhere the plain driver
# feeds the same entry random inputs and corpus files, so that the target
# always exists. With TEST, CTest runs it briefly (RUNS inputs, seed 1).
# The code under test belongs in the sources themselves, so that the
# fuzzer's coverage instrumentation reaches it.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] QB_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

function(quillbox_fuzz_target name)
  cmake_parse_arguments(F "" "TEST;RUNS" "SOURCES" ${ARGN})
  if(QB_HAVE_LIBFUZZER)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tools/fuzz/fuzz_driver.cc)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  if(QUILLBOX_TESTS AND F_TEST)
    add_test(NAME ${F_TEST} COMMAND ${name} -runs=${F_RUNS} -seed=1)
  endif()
endfunction()
