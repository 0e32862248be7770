#pragma once

// One running instance per user: the first launch holds a lock and listens on a Unix-domain
// socket; a later launch finds the lock taken, hands its arguments and working directory to
// the running instance over the socket, and ends. The lock is released by the kernel when
// an instance dies, so a socket file left by a crash never blocks the next start.

#include "common/unique_fd.h"
#include "platform/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orvane {

// $XDG_RUNTIME_DIR when set, else a folder of its own under the temporary folder, created
// with mode 0700 and refused when another user owns it or can enter it.
Result<std::filesystem::path> single_instance_folder(std::string_view identifier);

enum class InstanceRole { primary, secondary };

// What a later launch asks of the running instance, from its command line.
enum class LaunchRequest { open_panel, quit };
// `--quit` asks the running instance to end; any other command line opens the panel.
LaunchRequest launch_request(const std::vector<std::string>& args);

// Acts on one later launch. Called on the listener thread; `done` may be called from any
// thread, at any time, once the launch was acted upon, and the launch is answered then.
using LaunchHandler = std::function<void(LaunchRequest request, std::function<void()> done)>;

class SingleInstance {
  public:
    // Takes the role for `name` (the app identifier) in `folder`.
    static Result<std::unique_ptr<SingleInstance>> claim(const std::filesystem::path& folder,
                                                         std::string_view name);
    ~SingleInstance();

    InstanceRole role() const { return m_role; }

    // Secondary: gives the launch to the running instance and waits until it took it. The
    // wait covers a running instance that is still starting.
    Result<void> hand_over(const std::vector<std::string>& args,
                           const std::filesystem::path& working_dir,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Takes the primary role, or hands this launch to the running instance and answers an
    // instance whose role is secondary. A running instance that ends without acting on the
    // launch leaves the role to it: the launch becomes the running instance.
    static Result<std::unique_ptr<SingleInstance>>
    claim_or_hand_over(const std::filesystem::path& folder, std::string_view name,
                       const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Primary: calls `on_launch` on a background thread for every later launch, one launch
    // at a time, and answers that launch once it was acted upon.
    void start_listening(LaunchHandler on_launch);
    // Ends the listener; a launch still waiting for its action is left unanswered. Once this
    // returns `on_launch` is never called again, so the objects it reaches may go.
    void stop_listening();

  private:
    struct Answers;

    SingleInstance(InstanceRole role, std::filesystem::path socket_path, common::UniqueFd lock,
                   common::UniqueFd listener);
    void serve(const LaunchHandler& on_launch);
    void answer(int connection, const LaunchHandler& on_launch);

    InstanceRole m_role;
    std::filesystem::path m_socket_path;
    common::UniqueFd m_lock;
    common::UniqueFd m_listener;
    common::UniqueFd m_stop_read;
    common::UniqueFd m_stop_write;
    std::shared_ptr<Answers> m_answers;
    std::uint64_t m_launches = 0;
    std::thread m_thread;
};

} // namespace orvane
