#pragma once
// The plain fuzz driver's hook into a fuzz target: the target makes the
// random inputs that suit it.

#include <cstdint>
#include <random>
#include <vector>

// One random input for the target's fuzz entry.
std::vector<std::uint8_t> RandomFuzzInput(std::mt19937& random);
