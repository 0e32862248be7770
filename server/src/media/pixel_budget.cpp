#include "media/pixel_budget.h"

namespace orvane::server {

void PixelBudget::take(long long pixels) {
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return m_free >= pixels; });
    m_free -= pixels;
}

void PixelBudget::give_back(long long pixels) {
    {
        std::scoped_lock lock(m_mutex);
        m_free += pixels;
    }
    m_freed.notify_all();
}

} // namespace orvane::server
