# quillbox_fuzz_target(NAME SOURCES src... [INPUTS src...] [LIBS lib...]
#                      [TEST test-name RUNS n]
#                      [CORPUS file... [CORPUS_DEPENDS target...]])
#
# A fuzz target: SOURCES hold the fuzz entry (LLVMFuzzerTestOneInput) and
# the code under test, compiled into the target so that coverage
# instrumentation reaches it. Where the compiler offers libFuzzer the
# target is a libFuzzer program with the address and undefined-behaviour
# sanitizers; elsewhere the plain driver of tests/fuzz runs the entry on
# the inputs that FuzzRandomInput (in SOURCES or INPUTS) makes, so the
# target always exists. With TEST, CTest runs it briefly (RUNS inputs,
# seed 1).
#
# Every fuzz target is listed, one a line with its CORPUS files (the
# inputs it starts from; CORPUS_DEPENDS names the targets that make them),
# in <build>/fuzz_targets.txt, and the target fuzz_targets builds them all
# with their corpora: tools/fuzz.sh runs each of them for a while.
include_guard(GLOBAL)
file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "")
add_custom_target(fuzz_targets)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] QB_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

function(quillbox_fuzz_target name)
  cmake_parse_arguments(F "" "TEST;RUNS" "SOURCES;INPUTS;LIBS;CORPUS;CORPUS_DEPENDS" ${ARGN})
  if(QB_HAVE_LIBFUZZER)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${F_SOURCES} ${F_INPUTS} ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_driver.cc)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_dependencies(fuzz_targets ${name} ${F_CORPUS_DEPENDS})
  string(JOIN "\t" line ${name} ${F_CORPUS})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${line}\n")
  if(QUILLBOX_TESTS AND F_TEST)
    add_test(NAME ${F_TEST} COMMAND ${name} -runs=${F_RUNS} -seed=1)
  endif()
endfunction()
