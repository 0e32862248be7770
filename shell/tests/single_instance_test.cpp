#include "core/lifecycle/single_instance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <stdlib.h>
#include <thread>
#include <vector>

namespace orvane {
namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-instance-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::unique_ptr<SingleInstance> claim() {
        auto instance = SingleInstance::claim(m_folder, "solutions.orvane.chat");
        EXPECT_TRUE(instance.ok()) << instance.error().message;
        return instance ? std::move(instance.value()) : nullptr;
    }

    std::filesystem::path m_folder;
};

TEST_F(SingleInstanceTest, SecondLaunchIsAnsweredOnceTheRunningInstanceActedOnIt) {
    auto first = claim();
    ASSERT_EQ(first->role(), InstanceRole::primary);
    std::atomic<int> acted = 0;
    std::vector<std::thread> actions;
    // Acts a moment later on another thread, as the main loop would.
    first->start_listening([&](LaunchRequest, std::function<void()> done) {
        actions.emplace_back([&acted, done = std::move(done)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++acted;
            done();
        });
    });

    auto second = claim();
    ASSERT_EQ(second->role(), InstanceRole::secondary);
    auto handed = second->hand_over({"orvane-chat", "--anything"}, "/tmp");
    ASSERT_TRUE(handed.ok()) << handed.error().message;
    EXPECT_EQ(acted, 1);

    ASSERT_TRUE(claim()->hand_over({}, "/").ok());
    EXPECT_EQ(acted, 2);
    for (auto& action : actions)
        action.join();
}

TEST_F(SingleInstanceTest, LaunchArrivingWhileTheInstanceEndsNeitherCrashesNorHangs) {
    auto first = claim();
    // The main loop has ended: the action is queued and never runs.
    std::promise<std::function<void()>> handed_to_loop;
    first->start_listening([&](LaunchRequest, std::function<void()> done) {
        handed_to_loop.set_value(std::move(done));
    });

    auto second = claim();
    auto handed = std::async(std::launch::async, [&] { return second->hand_over({}, "/"); });
    std::function<void()> done = handed_to_loop.get_future().get();

    first->stop_listening();
    EXPECT_FALSE(handed.get().ok()) << "a launch nobody acted on is not confirmed";
    first.reset();
    // A task that still runs after the instance ended finds nothing to answer.
    done();
}

TEST_F(SingleInstanceTest, LaunchWhoseInstanceEndsWithoutActingBecomesTheRunningInstance) {
    auto first = claim();
    std::promise<std::function<void()>> handed_to_loop;
    first->start_listening([&](LaunchRequest, std::function<void()> done) {
        handed_to_loop.set_value(std::move(done));
    });

    // The role it took, or the failure's text.
    auto launched = std::async(std::launch::async, [&]() -> std::string {
        auto instance =
            SingleInstance::claim_or_hand_over(m_folder, "solutions.orvane.chat", {}, "/");
        if (!instance)
            return instance.error().message;
        return (*instance)->role() == InstanceRole::primary ? "primary" : "secondary";
    });
    std::function<void()> done = handed_to_loop.get_future().get();
    // The running instance ends without acting on the launch, as during its exit.
    first->stop_listening();
    first.reset();

    EXPECT_EQ(launched.get(), "primary");
    done();
}

TEST_F(SingleInstanceTest, LaunchTakenByTheRunningInstanceStaysSecondary) {
    auto first = claim();
    std::atomic<int> acted = 0;
    first->start_listening([&](LaunchRequest, const std::function<void()>& done) {
        ++acted;
        done();
    });
    auto instance = SingleInstance::claim_or_hand_over(m_folder, "solutions.orvane.chat", {}, "/");
    ASSERT_TRUE(instance.ok()) << instance.error().message;
    EXPECT_EQ((*instance)->role(), InstanceRole::secondary);
    EXPECT_EQ(acted, 1);

    first.reset();
    auto alone = SingleInstance::claim_or_hand_over(m_folder, "solutions.orvane.chat", {}, "/");
    ASSERT_TRUE(alone.ok()) << alone.error().message;
    EXPECT_EQ((*alone)->role(), InstanceRole::primary);
}

TEST_F(SingleInstanceTest, RunningInstanceLearnsWhatTheLaunchAsks) {
    auto first = claim();
    std::vector<LaunchRequest> requests;
    first->start_listening([&](LaunchRequest request, const std::function<void()>& done) {
        requests.push_back(request);
        done();
    });
    ASSERT_TRUE(claim()->hand_over({"orvane-chat"}, "/").ok());
    ASSERT_TRUE(claim()->hand_over({"orvane-chat", "--quit"}, "/").ok());
    EXPECT_EQ(requests, (std::vector{LaunchRequest::open_panel, LaunchRequest::quit}));
}

TEST(LaunchRequest, OnlyQuitAsAnArgumentAsksToEnd) {
    EXPECT_EQ(launch_request({}), LaunchRequest::open_panel);
    EXPECT_EQ(launch_request({"orvane-chat"}), LaunchRequest::open_panel);
    EXPECT_EQ(launch_request({"--quit"}), LaunchRequest::open_panel) << "the program's own name";
    EXPECT_EQ(launch_request({"orvane-chat", "--quit"}), LaunchRequest::quit);
    EXPECT_EQ(launch_request({"orvane-chat", "file.txt", "--quit"}), LaunchRequest::quit);
    EXPECT_EQ(launch_request({"orvane-chat", "--quit=now"}), LaunchRequest::open_panel);
}

TEST_F(SingleInstanceTest, SocketLeftByACrashedInstanceDoesNotBlockStartUp) {
    // A bound socket whose owner is gone: connecting to it is refused.
    const auto socket_path = m_folder / "solutions.orvane.chat.sock";
    common::UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    stale.reset();
    ASSERT_TRUE(std::filesystem::exists(socket_path));

    auto first = claim();
    ASSERT_EQ(first->role(), InstanceRole::primary);
    std::atomic<int> launches = 0;
    first->start_listening([&](LaunchRequest, const std::function<void()>& done) {
        ++launches;
        done();
    });
    EXPECT_TRUE(claim()->hand_over({}, "/").ok());
}

TEST_F(SingleInstanceTest, EndedInstanceFreesTheRoleAndItsSocket) {
    claim().reset();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "solutions.orvane.chat.sock"));
    EXPECT_EQ(claim()->role(), InstanceRole::primary);
}

TEST_F(SingleInstanceTest, HandOverFailsWhenNobodyAnswers) {
    // The lock is held but nothing listens: the second launch gives up with a reason.
    auto first = claim();
    auto second = claim();
    ASSERT_EQ(second->role(), InstanceRole::secondary);
    std::filesystem::remove(m_folder / "solutions.orvane.chat.sock");
    EXPECT_FALSE(second->hand_over({}, "/", std::chrono::milliseconds(200)).ok());
}

TEST_F(SingleInstanceTest, FallbackFolderMustBePrivate) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string restore = saved ? saved : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string name = "orvane-instance-test-" + std::to_string(::getpid());
    const auto expected =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::geteuid()));

    auto folder = single_instance_folder(name);
    ASSERT_TRUE(folder.ok()) << folder.error().message;
    EXPECT_EQ(*folder, expected);
    struct stat info {};
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(expected.c_str(), 0777);
    EXPECT_FALSE(single_instance_folder(name).ok()) << "a folder others can enter is refused";
    std::filesystem::remove(expected);

    if (saved)
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

} // namespace
} // namespace orvane
