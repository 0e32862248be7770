/*
 * Checks a worker pool's queue limit, its use of several threads, and its stop request on closing.
 * Each test holds jobs at a known point before it acts, so the results don't depend on thread
 * timing, and reads what the jobs recorded after the pool's scope has ended.
 */
#include "core/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::server {
namespace {

// A gate that jobs wait at until the test opens it.
class Gate {
  public:
    void pass() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        // Jobs and the test wait on the same condition variable for different conditions, so each
        // change wakes all of them and each rechecks its own.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void wait_for_waiting(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waiting >= count; });
    }
    void open() {
        std::scoped_lock lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

TEST(WorkPool, RunsJobsOnItsOwnThreadsAndRefusesPastItsQueue) {
    Gate gate;
    std::atomic<int> done = 0;
    std::vector<std::thread::id> threads(2);
    {
        WorkPool pool(2, 3);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(pool.try_submit([&, i] {
                threads[i] = std::this_thread::get_id();
                gate.pass();
                ++done;
            }));
        // Both workers must be held before the queue is filled; otherwise the first two jobs could
        // still occupy some of its three places.
        gate.wait_for_waiting(2);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pool.try_submit([&] { ++done; })) << "waiting job " << i;
        EXPECT_FALSE(pool.try_submit([&] { ++done; })) << "the queue is full";
        gate.open();
    }
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_NE(threads[0], threads[1]) << "both workers ran at once";
    // Two held jobs and three queued ones make five at most; fewer is allowed, since closing may
    // drop queued jobs.
    EXPECT_LE(done, 5);
}

TEST(WorkPool, ClosingAsksRunningJobsToStop) {
    EXPECT_FALSE(WorkPool::stop_requested()) << "outside a pool nothing is asked to stop";
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    {
        WorkPool pool(1, 1);
        ASSERT_TRUE(pool.try_submit([&] {
            started = true;
            started.notify_all();
            while (!WorkPool::stop_requested())
                std::this_thread::yield();
            stopped = true;
        }));
        // Closing before the job has started could leave it unrun, and `stopped` would stay false.
        started.wait(false);
    }
    EXPECT_TRUE(stopped);
}

} // namespace
} // namespace orvane::server
