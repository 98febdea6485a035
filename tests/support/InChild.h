// Runs a call in a child process whose address space is bounded, so that a call that would wait
// for ever, or allocate or read until memory runs out, fails the test instead of hanging it or
// taking the machine's memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// What the call says (its result, or "unerwartet: " and the text of what it threw), run in a
// child whose address space may grow by room beyond what it uses at the start; after the deadline
// the child is killed and the answer says so.
std::string InChild(const std::function<std::string()>& call,
                    std::uint64_t room = std::uint64_t{2} << 30,
                    std::chrono::seconds deadline = std::chrono::seconds(10));

// False in an AddressSanitizer build: it reserves terabytes of address space at start, so the
// bound never binds and an allocation larger than room succeeds there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSpaceBounded = false;
#else
inline constexpr bool AddressSpaceBounded = true;
#endif
