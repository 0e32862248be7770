#include "core/downloads/download_saver.h"

#include "core/downloads/download_name.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Closes the temporary file and removes its name, whatever happened to the save.
class TemporaryFile {
  public:
    // Opens a new file under a random hidden name, with the mode (0666 less the umask) that
    // a file created the usual way gets.
    explicit TemporaryFile(const fs::path& folder) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = (folder / (".orvane-download-" + std::to_string(random()))).string();
            m_fd =
                ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        m_error = m_fd < 0 ? errno : 0;
    }
    ~TemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    // Why the file could not be created, or 0.
    int error() const { return m_error; }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
};

// The system's text for an error number; strerror is not thread-safe.
std::string error_text(int error) {
    return std::generic_category().message(error);
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool entry_exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string numbered_name(std::string_view name, unsigned n) {
    const auto dot = name.rfind('.');
    const bool has_extension = dot != std::string_view::npos && dot != 0;
    const std::string_view stem = has_extension ? name.substr(0, dot) : name;
    const std::string_view extension = has_extension ? name.substr(dot) : std::string_view();
    const std::string number = " (" + std::to_string(n) + ")";
    // An extension too long to keep whole gives up its place to the number.
    if (number.size() + extension.size() > kFileNameByteLimit)
        return std::string(utf8_prefix(name, kFileNameByteLimit - number.size())) + number;
    const std::size_t room = kFileNameByteLimit - number.size() - extension.size();
    return std::string(utf8_prefix(stem, room)) + number + std::string(extension);
}

Result<fs::path> save_download_file(const fs::path& folder, std::string_view name,
                                    std::string_view bytes) {
    // The first free name as things stand names the save in a failure text.
    unsigned n = 0;
    auto candidate = [&] { return folder / (n == 0 ? std::string(name) : numbered_name(name, n)); };
    while (entry_exists(candidate()))
        ++n;
    const auto failed = [&](int error) {
        return fail("Couldn't save " + candidate().string() + ": " + error_text(error));
    };

    std::error_code created;
    fs::create_directories(folder, created);
    if (created)
        return failed(created.value());

    TemporaryFile temporary(folder);
    if (temporary.fd() < 0)
        return failed(temporary.error());
    if (const int error = write_all(temporary.fd(), bytes); error != 0)
        return failed(error);
    // link() never replaces and never follows a link at the target; a name taken since the
    // search moves the save on to the next number.
    for (;; ++n) {
        if (::link(temporary.path().c_str(), candidate().c_str()) == 0)
            return candidate();
        if (errno != EEXIST)
            return failed(errno);
    }
}

} // namespace orvane
