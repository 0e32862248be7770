#include "media/slides_pdf.h"

#include "core/log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvane::server {

namespace {

namespace fs = std::filesystem;

constexpr const char* k_no_preview = "No preview is available for this file.";

// A fresh private folder, removed with everything in it when this goes.
class WorkFolder {
  public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvane-slides-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

// The converter's environment: ours, with HOME in the work folder so nothing of the
// service's user is read or written.
std::vector<std::string> converter_environment(const fs::path& home) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("HOME="))
            continue;
        variables.emplace_back(*entry);
    }
    variables.push_back("HOME=" + home.string());
    return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Runs the program in its own process group and waits up to `limit`; on time-out the whole
// group (the converter starts helpers) is killed. True when it exited with 0.
bool run_with_limit(std::vector<std::string> arguments, std::vector<std::string> environment,
                    std::chrono::milliseconds limit) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        log_line("cannot start " + arguments[0] + ": " + std::strerror(spawned));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            log_line("slide conversion stopped after " + std::to_string(limit.count()) + " ms");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Helpers left behind by the converter go with it.
    ::kill(-child, SIGKILL);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

Outcome<std::string> slides_to_pdf(const fs::path& source, std::string_view extension,
                                   std::chrono::milliseconds limit) {
    if (extension != "ppt" && extension != "pptx")
        return refuse(404, k_no_preview);
    WorkFolder work;
    if (work.path().empty())
        return refuse(404, k_no_preview);
    // The stored name says nothing of the format; the converter's input gets a fixed one.
    const fs::path input = work.path() / ("slides." + std::string(extension));
    std::error_code error;
    fs::copy_file(source, input, error);
    if (error) {
        log_line("cannot copy " + source.string() + " for conversion: " + error.message());
        return refuse(404, k_no_preview);
    }
    const fs::path out = work.path() / "out";
    std::vector<std::string> arguments{
        "soffice",      "--headless",
        "--norestore",  "--nolockcheck",
        "--nodefault",  "-env:UserInstallation=file://" + (work.path() / "profile").string(),
        "--convert-to", "pdf",
        "--outdir",     out.string(),
        input.string(),
    };
    if (!run_with_limit(std::move(arguments), converter_environment(work.path()), limit))
        return refuse(404, k_no_preview);
    std::ifstream pdf(out / "slides.pdf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    if (!pdf.good() && !pdf.eof())
        return refuse(404, k_no_preview);
    if (!bytes.starts_with("%PDF-"))
        return refuse(404, k_no_preview);
    return bytes;
}

} // namespace orvane::server
