#pragma once

#include "common/file_error.h"
#include "common/result.h"
#include "common/unique_fd.h"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace orvane::common {

// A new file under a hidden, random name in a folder, written in full and then published
// under its real name in one step, so a reader never sees it half written. Whatever was
// not published is removed when it goes.
class TemporaryFile {
  public:
    // Creates the file in `folder` with `mode` (less the umask); never follows a link.
    static Result<TemporaryFile, FileError> create(const std::filesystem::path& folder,
                                                   mode_t mode);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Writes all of `bytes` and flushes them to disk, which must happen before publishing.
    Result<void, FileError> write(std::string_view bytes);
    // Publishes the file as `target`, replacing what is there.
    Result<void, FileError> replace(const std::filesystem::path& target);
    // Publishes the file as `target` only where nothing has that name yet; a taken name
    // fails with `std::errc::file_exists` and leaves the file to publish elsewhere.
    Result<void, FileError> link(const std::filesystem::path& target);

    const std::filesystem::path& path() const { return m_path; }

  private:
    TemporaryFile(std::filesystem::path path, UniqueFd fd)
        : m_path(std::move(path)), m_fd(std::move(fd)) {}

    std::filesystem::path m_path;
    UniqueFd m_fd;
    bool m_renamed = false;
};

} // namespace orvane::common
