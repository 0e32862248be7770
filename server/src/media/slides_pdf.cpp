#include "media/slides_pdf.h"

#include "core/log.h"
#include "core/work_pool.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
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

// Where things are inside the sandbox: everything under the job folder is a throw-away
// in-memory folder except the presentation (read-only) and the output folder.
const fs::path k_job = "/job";
const fs::path k_home = k_job / "home";
const fs::path k_out = k_job / "out";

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

// The program's full path by the service's PATH, so the sandbox can be told what to run.
std::optional<fs::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path == nullptr ? "" : path;
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return fs::absolute(candidate);
    }
    return std::nullopt;
}

// The sandbox around `command`: bubblewrap in new namespaces (no network, its own processes,
// no capabilities), killed with the thread that started it, in a new session so it cannot
// reach this terminal, under an address-space limit set by prlimit.
std::vector<std::string> sandboxed(const fs::path& source, std::string_view extension,
                                   const fs::path& out, const fs::path& converter,
                                   std::vector<std::string> command) {
    std::vector<std::string> arguments{
        "prlimit",
        "--as=" + std::to_string(k_slides_conversion_memory),
        "bwrap",
        "--unshare-all",
        "--cap-drop",
        "ALL",
        "--die-with-parent",
        "--new-session",
        "--clearenv",
        "--setenv",
        "HOME",
        k_home.string(),
        "--setenv",
        "PATH",
        "/usr/bin:/bin",
        "--setenv",
        "LANG",
        "C.UTF-8",
        "--ro-bind",
        "/usr",
        "/usr",
    };
    // The top-level program folders are links into /usr on most systems and folders on some.
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib64"}) {
        std::error_code error;
        if (fs::is_symlink(top, error))
            arguments.insert(arguments.end(),
                             {"--symlink", fs::read_symlink(top, error).string(), top});
        else
            arguments.insert(arguments.end(), {"--ro-bind-try", top, top});
    }
    // Fonts and the converter's system settings, read-only.
    for (const char* shared : {"/etc/fonts", "/etc/libreoffice", "/var/cache/fontconfig"})
        arguments.insert(arguments.end(), {"--ro-bind-try", shared, shared});
    const std::string input = (k_job / ("slides." + std::string(extension))).string();
    arguments.insert(arguments.end(), {
                                          "--proc",
                                          "/proc",
                                          "--dev",
                                          "/dev",
                                          "--tmpfs",
                                          "/tmp",
                                          "--tmpfs",
                                          k_job.string(),
                                          "--dir",
                                          k_home.string(),
                                          "--ro-bind",
                                          fs::absolute(source).string(),
                                          input,
                                          "--bind",
                                          out.string(),
                                          k_out.string(),
                                      });
    // A converter installed outside /usr (a developer's own build) is shown at its own path.
    if (!converter.string().starts_with("/usr/"))
        arguments.insert(arguments.end(), {"--ro-bind", converter.string(), converter.string()});
    arguments.insert(arguments.end(), std::make_move_iterator(command.begin()),
                     std::make_move_iterator(command.end()));
    arguments.push_back(input);
    return arguments;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Runs the program in its own process group and waits up to `limit`; on time-out, or when
// the work pool closes, the whole group is killed (the sandbox takes the converter and its
// helpers with it). True when it exited with 0.
bool run_with_limit(std::vector<std::string> arguments, std::chrono::milliseconds limit) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    auto argv = pointers(arguments);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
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
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (late || WorkPool::stop_requested()) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            if (late)
                log_line("slide conversion stopped after " + std::to_string(limit.count()) + " ms");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(-child, SIGKILL);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

Outcome<std::string> slides_to_pdf(const fs::path& source, std::string_view extension,
                                   std::chrono::milliseconds limit) {
    if (extension != "ppt" && extension != "pptx")
        return refuse(404, k_no_preview);
    const auto converter = find_program("soffice");
    if (!converter) {
        log_line("no slide previews: soffice is not installed");
        return refuse(404, k_no_preview);
    }
    WorkFolder work;
    if (work.path().empty())
        return refuse(404, k_no_preview);
    const fs::path out = work.path() / "out";
    std::error_code error;
    fs::create_directory(out, error);
    if (error)
        return refuse(404, k_no_preview);
    std::vector<std::string> command{
        converter->string(), "--headless",
        "--norestore",       "--nolockcheck",
        "--nodefault",       "-env:UserInstallation=file://" + (k_home / "profile").string(),
        "--convert-to",      "pdf",
        "--outdir",          k_out.string(),
    };
    // A sandbox that cannot start (bubblewrap missing, or no namespaces on this machine)
    // fails here like any other conversion, and the converter never runs without it.
    if (!run_with_limit(sandboxed(source, extension, out, *converter, std::move(command)), limit))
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
