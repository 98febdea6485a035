// The decode budget: never more reserved at once than the limit, a larger picture alone,
// reservations served in the order they came, and all that fit served together.
#include "pictures/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits until the condition holds; false after a few seconds, so that a broken budget fails
// the test instead of hanging it.
template <class Condition> bool Eventually(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

TEST(DecodeBudgetTest, NeverMoreThanTheLimitAtOnceAndALargerReservationAlone) {
    DecodeBudget budget(100);
    // Each thread its own order of sizes; 150 is more than the whole budget.
    const std::vector<std::vector<std::uint64_t>> orders = {
        {30, 60, 10, 150, 40},
        {100, 0, 70, 30, 20},
        {10, 10, 150, 90, 50},
        {60, 40, 60, 40, 99},
    };
    std::atomic<int> broken{0};
    std::vector<std::thread> threads;
    for (const auto& sizes : orders)
        threads.emplace_back([&budget, &broken, sizes] {
            for (int round = 0; round < 30; ++round)
                for (const std::uint64_t bytes : sizes) {
                    const DecodeBudget::Reservation held = budget.Reserve(bytes);
                    const std::uint64_t reserved = budget.Reserved();
                    // Within the limit, or this one alone; a reservation of nothing waits for
                    // nothing and holds nothing.
                    if (held.Bytes() != bytes ||
                        (bytes > 0 && ((reserved > 100 && reserved != bytes) || reserved < bytes)))
                        ++broken;
                    std::this_thread::sleep_for(20us);
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(broken.load(), 0);
    EXPECT_EQ(budget.Reserved(), 0u);
    EXPECT_EQ(budget.Waiting(), 0);
    EXPECT_EQ(budget.PeakReserved(), 150u);
}

TEST(DecodeBudgetTest, ReservationsAreServedInTheOrderTheyCame) {
    DecodeBudget budget(100);
    std::mutex mutex;
    std::vector<std::uint64_t> served;
    std::vector<std::thread> threads;
    std::vector<DecodeBudget::Reservation> kept;
    const auto reserveOnThread = [&](std::uint64_t bytes) {
        threads.emplace_back([&, bytes] {
            DecodeBudget::Reservation held = budget.Reserve(bytes);
            std::lock_guard lock(mutex);
            served.push_back(bytes);
            kept.push_back(std::move(held));
        });
    };
    const auto servedNow = [&] {
        std::lock_guard lock(mutex);
        return served;
    };

    // Two that fit side by side are both served at once.
    DecodeBudget::Reservation first = budget.Reserve(30);
    DecodeBudget::Reservation second = budget.Reserve(60);
    EXPECT_EQ(budget.Reserved(), 90u);
    // 150 waits for the others to go; 10 would fit beside them but comes later.
    reserveOnThread(150);
    EXPECT_TRUE(Eventually([&] { return budget.Waiting() == 1; }));
    reserveOnThread(10);
    EXPECT_TRUE(Eventually([&] { return budget.Waiting() == 2; }))
        << "10 was served before 150, which came first";
    first = {};
    EXPECT_EQ(budget.Reserved(), 60u);
    EXPECT_TRUE(servedNow().empty());
    second = {};
    // 150 runs alone; 10 then waits for it.
    EXPECT_TRUE(Eventually([&] { return servedNow().size() == 1; }));
    EXPECT_EQ(budget.Reserved(), 150u);
    EXPECT_EQ(budget.Waiting(), 1);
    {
        std::lock_guard lock(mutex);
        kept.clear();
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(served, (std::vector<std::uint64_t>{150, 10}));
    kept.clear();
    EXPECT_EQ(budget.Reserved(), 0u);
    EXPECT_EQ(budget.PeakReserved(), 150u);
}

TEST(DecodeBudgetTest, WaitersThatFitTogetherAreAllServedByOneRelease) {
    DecodeBudget budget(100);
    DecodeBudget::Reservation whole = budget.Reserve(100);
    std::atomic<int> served{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i) {
        threads.emplace_back([&] {
            const DecodeBudget::Reservation held = budget.Reserve(20);
            ++served;
            while (!done)
                std::this_thread::sleep_for(100us);
        });
        ASSERT_TRUE(Eventually([&] { return budget.Waiting() == i + 1; }));
    }
    // Each one served lets the next in line in beside it: five pictures in flight, not one.
    whole = {};
    EXPECT_TRUE(Eventually([&] { return served == 5; })) << served << " of 5 served";
    EXPECT_EQ(budget.Reserved(), 100u);
    done = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(budget.Reserved(), 0u);
}

} // namespace
