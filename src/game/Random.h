// The process's pseudo-random generator: a 32-bit linear congruential generator whose draws
// take the upper half of a 64-bit product, seeded from the time of day.
#pragma once

#include <cstdint>
#include <functional>

class Random {
public:
    std::uint32_t Seed() const { return seed_; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }

    // A number from 0 to n - 1 (0 when n is 0).
    std::uint32_t Next(std::uint32_t n) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t{seed_} * n) >> 32);
    }

private:
    std::uint32_t seed_ = 0;
};

// Milliseconds since midnight UTC: the value the generator is seeded with.
using Clock = std::function<std::uint32_t()>;
std::uint32_t MillisecondsSinceMidnightUtc();
