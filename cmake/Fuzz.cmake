# quillbox_fuzz_target(NAME SOURCES file... INPUTS file... [DEPS lib...])
#
# A fuzz target: SOURCES hold its LLVMFuzzerTestOneInput (and the code under
# test, compiled in so that the fuzzer's coverage instrumentation reaches
# it), INPUTS its RandomFuzzInput. Where the compiler offers libFuzzer the
# target is a libFuzzer program with the address and undefined-behaviour
# sanitizers; elsewhere the plain driver of tests/fuzz feeds the same entry
# random inputs and corpus files, so that the target always exists.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] QB_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

function(quillbox_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;INPUTS;DEPS" ${ARGN})
  if(QB_HAVE_LIBFUZZER)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${F_SOURCES} ${F_INPUTS} ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_driver.cc)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${F_DEPS})
endfunction()
