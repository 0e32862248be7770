#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::server {

// A few threads for slow work (document conversions, large image decodes), so that it never
// holds a network thread. At most `queue_limit` jobs wait for a free thread; a job beyond that
// is refused at once rather than queued without bound.
class WorkPool {
  public:
    WorkPool(unsigned workers, std::size_t queue_limit);
    // Drops the jobs still waiting, asks the running ones to stop (see stop_requested) and
    // waits for them.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues `job`; false, with `job` dropped, when the queue is full.
    bool try_submit(std::function<void()> job);

    // True on a thread of a pool that is closing: a long job ends early instead of holding
    // the service's exit. False on any other thread.
    static bool stop_requested();

  private:
    void work(const std::stop_token& stop);

    std::size_t m_queue_limit;
    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::jthread> m_workers;
};

} // namespace orvane::server
