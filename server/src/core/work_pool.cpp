/*
 * Worker threads share one mutex-guarded queue: try_submit appends a job and wakes a worker, which
 * takes the oldest job and runs it.
 */
#include "core/work_pool.h"

namespace orvane::server {

namespace {

// Set by work on each pool thread, so a job can call stop_requested without being handed a token;
// null on other threads.
thread_local const std::stop_token* t_stop = nullptr;

} // namespace

WorkPool::WorkPool(unsigned workers, std::size_t queue_limit) : m_queue_limit(queue_limit) {
    for (unsigned i = 0; i < workers; ++i)
        m_workers.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

WorkPool::~WorkPool() {
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_workers.clear();
    // Jobs never started go after the threads, so none of them runs half torn down.
    m_queue.clear();
}

bool WorkPool::try_submit(std::function<void()> job) {
    {
        std::scoped_lock lock(m_mutex);
        if (m_queue.size() >= m_queue_limit)
            return false;
        m_queue.push_back(std::move(job));
    }
    m_ready.notify_one();
    return true;
}

bool WorkPool::stop_requested() {
    return t_stop != nullptr && t_stop->stop_requested();
}

void WorkPool::work(const std::stop_token& stop) {
    t_stop = &stop;
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            if (!m_ready.wait(lock, stop, [this] { return !m_queue.empty(); }))
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The lock is released by now, so a long job blocks neither submitters nor other workers.
        // A job must not throw: an exception leaving the thread ends the process.
        job();
    }
}

} // namespace orvane::server
