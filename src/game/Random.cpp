/*
 * Cuts whole days off the system clock's time, leaving 0 to 86,399,999.
 */
#include "game/Random.h"

#include <chrono>

std::uint32_t MillisecondsSinceMidnightUtc() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}
