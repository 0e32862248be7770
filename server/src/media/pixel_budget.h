#pragma once

#include <condition_variable>
#include <mutex>

namespace orvane::server {

// Pixels being encoded at once across the whole service. Encoding holds an image whole in
// memory (about 5.5 bytes a pixel), so conversions that together would pass the budget wait
// for each other instead of adding up: memory stays bounded however many run.
class PixelBudget {
  public:
    explicit PixelBudget(long long pixels) : m_free(pixels) {}

    // Waits until `pixels` (at most the whole budget) are free and takes them.
    void take(long long pixels);
    void give_back(long long pixels);

  private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    long long m_free;
};

// Pixels taken from a budget for one scope.
class PixelReservation {
  public:
    PixelReservation(PixelBudget& budget, long long pixels) : m_budget(budget), m_pixels(pixels) {
        m_budget.take(m_pixels);
    }
    ~PixelReservation() { m_budget.give_back(m_pixels); }
    PixelReservation(const PixelReservation&) = delete;
    PixelReservation& operator=(const PixelReservation&) = delete;

  private:
    PixelBudget& m_budget;
    long long m_pixels;
};

} // namespace orvane::server
