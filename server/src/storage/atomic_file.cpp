#include "storage/atomic_file.h"

#include "core/log.h"
#include "core/random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::server {

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

Refusal failed(const std::string& what, const std::filesystem::path& path) {
    log_line(what + " " + path.string() + ": " + std::strerror(errno));
    return internal_failure();
}

} // namespace

Outcome<Saved> save_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                    Existing existing) {
    const std::filesystem::path folder = path.parent_path();
    const std::filesystem::path temp_path =
        folder / ("." + path.filename().string() + "." + to_hex(random_bytes(4)) + ".part");

    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed("cannot create", temp_path);
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        auto refusal = failed("cannot write", temp_path);
        ::unlink(temp_path.c_str());
        return refusal;
    }
    // Keeping an existing file links the new one in only where there is none, so that of two
    // writers the first wins and both read the same file.
    Saved saved = Saved::Written;
    if (existing == Existing::Replace) {
        if (::rename(temp_path.c_str(), path.c_str()) != 0) {
            auto refusal = failed("cannot store", path);
            ::unlink(temp_path.c_str());
            return refusal;
        }
    } else {
        if (::link(temp_path.c_str(), path.c_str()) != 0) {
            if (errno != EEXIST) {
                auto refusal = failed("cannot store", path);
                ::unlink(temp_path.c_str());
                return refusal;
            }
            saved = Saved::KeptExisting;
        }
        ::unlink(temp_path.c_str());
    }
    // Without the folder on disk the move may not survive a crash, so saying it was saved
    // would be untrue.
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return failed("cannot open", folder);
    const bool flushed = ::fsync(folder_fd) == 0;
    ::close(folder_fd);
    if (!flushed)
        return failed("cannot flush", folder);
    return saved;
}

} // namespace orvane::server
