#pragma once
// What a fuzz target gives the plain fuzz driver: inputs for its entry.

#include <cstdint>
#include <random>
#include <vector>

using FuzzInput = std::vector<std::uint8_t>;

// One input made from random and, if the target wants, from the corpus
// files named on the command line (which the entry has seen as they are).
FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>& corpus);
