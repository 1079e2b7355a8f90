/*
 * Keeps one generator for the process and draws ranged integers from it.
 */
#include "engine/base/Random.h"

#include <cstdlib>

#include "engine/base/Clock.h"

namespace eng::random {

std::mt19937& engine() {
    static std::mt19937 generator(static_cast<uint32_t>(Clock::get().nowWholeSeconds()));
    return generator;
}

void seed(uint32_t value) {
    engine().seed(value);
}

void seedAll(uint32_t value) {
    seed(value);
    std::srand(value);
}

int uniformInt(int low, int high) {
    // The distribution requires low <= high, so reversed bounds must not reach it; equal bounds
    // return without using up a random number.
    if (high <= low)
        return low;
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(engine());
}

}  // namespace eng::random
