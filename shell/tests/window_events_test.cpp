/*
 * Checks how the handler from make_window_event_handler routes events by window label and kind.
 * The fixture registers it with the fake platform, and each test raises events there and then
 * reads the hook counters, the windows' recorded calls or stderr. A close of the bubble acts on
 * the window itself, the panel's close and move go to the hooks, and a show or resize of either
 * runs the last callback.
 */
#include "core/windows/window_events.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::WindowOp;

class WindowEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        m_bubble.visible = true;
        m_panel.visible = true;
        // The lambdas capture `this`, and the handler is kept by m_platform, a member of the same
        // fixture, so the counters are alive for the events a test raises.
        m_platform.set_window_event_handler(
            make_window_event_handler(m_platform,
                                      {.close_request = [this]() -> Result<void> {
                                           ++m_close_requests;
                                           return m_hook_result;
                                       },
                                       .moved = [this]() -> Result<void> {
                                           ++m_moves;
                                           return m_hook_result;
                                       }},
                                      [this] { ++m_floating_changes; }));
    }

    // Declared first because the window references below are made by calling it.
    FakePlatform m_platform;
    testing::FakeWindow& m_bubble = m_platform.add_window("bubble");
    testing::FakeWindow& m_panel = m_platform.add_window("panel");
    testing::FakeWindow& m_monitor = m_platform.add_window("monitor");
    int m_close_requests = 0;
    int m_moves = 0;
    int m_floating_changes = 0;
    Result<void> m_hook_result;
};

TEST_F(WindowEvents, ClosingTheBubbleHidesIt) {
    m_platform.raise_window_event("bubble", WindowEvent::close_requested);
    EXPECT_FALSE(m_bubble.visible);
    EXPECT_EQ(m_close_requests, 0);
}

TEST_F(WindowEvents, PanelEventsGoToTheWindowManager) {
    m_platform.raise_window_event("panel", WindowEvent::close_requested);
    m_platform.raise_window_event("panel", WindowEvent::moved);
    EXPECT_EQ(m_close_requests, 1);
    EXPECT_EQ(m_moves, 1);
    EXPECT_TRUE(m_panel.calls().empty()) << "the window manager decides what happens";
}

TEST_F(WindowEvents, ShownOrResizedFloatingWindowsGoToThePassThrough) {
    m_platform.raise_window_event("bubble", WindowEvent::shown_or_resized);
    m_platform.raise_window_event("panel", WindowEvent::shown_or_resized);
    m_platform.raise_window_event("monitor", WindowEvent::shown_or_resized);
    // Two, not three: the monitor window does not count as a floating one.
    EXPECT_EQ(m_floating_changes, 2);
    EXPECT_EQ(m_close_requests + m_moves, 0);
}

TEST_F(WindowEvents, OtherEventsAreIgnored) {
    m_platform.raise_window_event("bubble", WindowEvent::moved);
    m_platform.raise_window_event("monitor", WindowEvent::close_requested);
    m_platform.raise_window_event("monitor", WindowEvent::moved);
    // The fake records failed calls as well, so an empty list means nothing was even tried.
    EXPECT_TRUE(m_bubble.calls().empty());
    EXPECT_TRUE(m_monitor.calls().empty());
    EXPECT_EQ(m_close_requests + m_moves, 0);
}

TEST_F(WindowEvents, FailuresBecomeOneErrorLine) {
    // One failure comes from the window and one from the hook; both end as a line with the
    // program's name, in the order of the events.
    m_bubble.fail(WindowOp::hide, "hide refused");
    m_hook_result = fail("no monitor found");
    ::testing::internal::CaptureStderr();
    m_platform.raise_window_event("bubble", WindowEvent::close_requested);
    m_platform.raise_window_event("panel", WindowEvent::moved);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "orvane-chat: hide refused\norvane-chat: no monitor found\n");
}

} // namespace
} // namespace orvane
