#pragma once

#include <cstdint>
#include <random>

namespace eng::random {

// The process-wide Mersenne Twister shared by all game code. Seeded from the clock on first
// use unless seed() was called before.
std::mt19937& engine();
void seed(uint32_t value);
// Seeds both the Mersenne Twister and the C library's rand().
void seedAll(uint32_t value);
// Uniform integer in the closed range [low, high]; low when high < low.
int uniformInt(int low, int high);

}  // namespace eng::random
