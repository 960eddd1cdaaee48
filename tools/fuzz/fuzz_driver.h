#pragma once
// What a fuzz target gives the plain driver (fuzz_driver.cc), which stands
// in for libFuzzer where the compiler has none.

#include <cstdint>
#include <random>
#include <vector>

// One random input, shaped so that it gets past the first checks of the
// code under test more often than noise would.
std::vector<std::uint8_t> FuzzRandomInput(std::mt19937& random);
