#pragma once

// The real orvane-devserver program, started on a free port over a given data folder.

#include "common/unique_fd.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace orvane::server::testing {

class ServerProcess {
  public:
    // Starts the program and waits for its readiness line (at most 20 seconds); its later
    // output is read and dropped so that it never blocks on a full pipe.
    ServerProcess(const std::filesystem::path& data_dir, std::vector<std::string> extra_args = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    unsigned short port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    // Everything the program printed on standard output up to its readiness line.
    const std::string& banner() const { return m_banner; }

    // Ends the program at once, as a crash or power loss would.
    void kill_hard();

    // Asks the program to stop, as a rolling restart does, and gives its exit status once
    // it has ended.
    int terminate();

  private:
    pid_t m_pid = -1;
    common::UniqueFd m_stdout;
    unsigned short m_port = 0;
    std::string m_banner;
    std::thread m_drain;
};

// The code of the newest line for `email` in the outbox of `data_dir`; "" when none.
std::string outbox_code(const std::filesystem::path& data_dir, const std::string& email);

// Signs in to `server` with the code from the outbox of `data_dir`; gives the token.
std::string sign_in(const ServerProcess& server, const std::filesystem::path& data_dir,
                    const std::string& email);

} // namespace orvane::server::testing
