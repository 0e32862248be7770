#include "media/pixel_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane::server {
namespace {

TEST(PixelBudget, AnImageThatWouldPassTheBudgetWaitsForOthersToFinish) {
    PixelBudget budget(100);
    std::atomic<bool> second_started = false;
    std::atomic<bool> second_encoded = false;
    std::thread second;
    {
        const PixelReservation first(budget, 60);
        second = std::thread([&] {
            second_started = true;
            second_started.notify_all();
            const PixelReservation waiting(budget, 60);
            second_encoded = true;
        });
        second_started.wait(false);
        // A smaller image that fits beside the first still goes ahead meanwhile.
        { const PixelReservation small(budget, 40); }
        EXPECT_FALSE(second_encoded) << "60 + 60 pixels passed a budget of 100";
    }
    second.join();
    EXPECT_TRUE(second_encoded);
    // Everything was given back: the whole budget can be taken again.
    const PixelReservation whole(budget, 100);
}

} // namespace
} // namespace orvane::server
