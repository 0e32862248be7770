/*
 * Launches the server program as a child process and reads its standard output through a pipe
 * until the readiness line reveals the port. After that a thread drains the pipe until the child
 * ends. Stopping the child also reaps it and clears the pid, so later calls leave it alone. The
 * sign-in helpers work from outside, over HTTP and the outbox file in the data folder.
 */
#include "support/server_process.h"

#include "support/http_client.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvane::server::testing {

namespace {

constexpr std::string_view k_ready = "orvane-devserver listening on http://127.0.0.1:";
constexpr int k_start_timeout_ms = 20000;

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& data_dir,
                             std::vector<std::string> extra_args) {
    std::vector<std::string> args = {ORVANE_DEVSERVER_PATH, "--port", "0", "--data-dir",
                                     data_dir.string()};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of `args`, so that vector must stay unchanged until the
    // spawn.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    // Closed on exec, so a program started meanwhile on another thread does not hold this
    // one's output open; the dup below gives the child its standard output all the same.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_stdout.reset(pipe_fds[0]);
    common::UniqueFd write_end(pipe_fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, m_stdout.get());
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or reads would never report end of output after the
    // child exits.
    write_end.reset();
    if (spawned != 0)
        throw std::runtime_error("cannot start " + args[0]);

    pollfd readable{m_stdout.get(), POLLIN, 0};
    while (::poll(&readable, 1, k_start_timeout_ms) > 0) {
        char chunk[4096];
        const ssize_t n = ::read(m_stdout.get(), chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_banner.append(chunk, static_cast<std::size_t>(n));
        const auto at = m_banner.find(k_ready);
        // Output may arrive in pieces, so the search covers all text so far and waits for the
        // newline. Otherwise a port split as "80" and "80\n" would be read as 80.
        if (at != std::string::npos && m_banner.find('\n', at) != std::string::npos) {
            m_port = static_cast<unsigned short>(std::stoi(m_banner.substr(at + k_ready.size())));
            // Captures the descriptor by value, so m_stdout must stay open until this thread is
            // joined.
            m_drain = std::thread([fd = m_stdout.get()] {
                char rest[4096];
                while (::read(fd, rest, sizeof rest) > 0) {
                }
            });
            return;
        }
    }
    // A throwing constructor never runs the destructor, so the child has to be ended and reaped
    // here.
    kill_hard();
    throw std::runtime_error("the server did not become ready: " + m_banner);
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    // The program has ended, so the drain sees the end of its output.
    if (m_drain.joinable())
        m_drain.join();
}

void ServerProcess::kill_hard() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // Marks the child as reaped, so no later signal reaches another process that was given the
    // same pid.
    m_pid = -1;
}

// The result is the raw status from waitpid, to be decoded with macros such as WEXITSTATUS, or -1
// when no child was running.
int ServerProcess::terminate() {
    int status = -1;
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    return status;
}

std::string outbox_code(const std::filesystem::path& data_dir, const std::string& email) {
    std::ifstream outbox(data_dir / "outbox.jsonl");
    std::string line;
    std::string code;
    // Reads to the end so that a later line replaces an earlier one. A malformed line throws.
    while (std::getline(outbox, line)) {
        const auto entry = nlohmann::json::parse(line);
        if (entry.at("to") == email)
            code = entry.at("code");
    }
    return code;
}

std::string sign_in(const ServerProcess& server, const std::filesystem::path& data_dir,
                    const std::string& email) {
    using http::verb;
    // A failed expectation is recorded but does not stop the helper. The outbox is read right
    // after this reply, so the code must be written by then.
    EXPECT_EQ(http_call(server.port(), verb::post, "/auth/otp/request", {{"email", email}}).status,
              200);
    const Reply verified = http_call(server.port(), verb::post, "/auth/otp/verify",
                                     {{"email", email}, {"otp", outbox_code(data_dir, email)}});
    EXPECT_EQ(verified.status, 200) << verified.body;
    return verified.json.value("token", "");
}

} // namespace orvane::server::testing
