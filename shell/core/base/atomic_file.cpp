#include "core/base/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orvane {

namespace {

Error errno_error(std::string_view what, const std::filesystem::path& path) {
    return fail(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

Result<void> write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail(std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Makes a finished rename in the folder survive a crash.
Result<void> sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno_error("cannot open", folder);
    }
    const bool synced = ::fsync(fd) == 0;
    const int saved_errno = errno;
    ::close(fd);
    if (!synced) {
        errno = saved_errno;
        return errno_error("cannot flush", folder);
    }
    return {};
}

} // namespace

Result<void> write_file_atomically(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail("cannot create " + folder.string() + ": " + error.message());
    }

    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return errno_error("cannot create", temporary);
    }
    auto written = write_all(fd, text);
    // The data must be on disk before the rename makes it the file.
    if (written && ::fsync(fd) != 0) {
        written = fail(std::strerror(errno));
    }
    if (::close(fd) != 0 && written) {
        written = fail(std::strerror(errno));
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + temporary + ": " + written.error().message);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const Error failure = errno_error("cannot replace", file);
        ::unlink(temporary.c_str());
        return failure;
    }
    return sync_folder(folder);
}

} // namespace orvane
