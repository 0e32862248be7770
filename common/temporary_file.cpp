/*
 * Creates a file under a random hidden name, fills it, then gives it its real name by rename or
 * hard link. The order is create, one write, then replace or link; write closes the descriptor, so
 * a second write fails. The destructor unlinks the hidden name unless a rename has used it up.
 */
#include "common/temporary_file.h"

#include "common/write_all.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace orvane::common {

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// A hidden name no other writer picks: leading dot, 64 random bits.
std::string random_name() {
    std::random_device random;
    const unsigned long long bits = (static_cast<unsigned long long>(random()) << 32) |
                                    static_cast<unsigned long long>(random());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", bits);
    return std::string(".orvane-") + hex + ".part";
}

} // namespace

Result<TemporaryFile, FileError> TemporaryFile::create(const std::filesystem::path& folder,
                                                       mode_t mode) {
    std::filesystem::path path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder / random_name();
        // O_EXCL makes a name already in use fail with EEXIST, the one error worth another name.
        UniqueFd fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd)
            return TemporaryFile(std::move(path), std::move(fd));
        if (errno != EEXIST)
            break;
    }
    return FileError{"cannot create", path, last_error()};
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::move(other.m_fd)), m_renamed(other.m_renamed) {
    // A moved-from path may keep its text, and the other destructor would then unlink the file
    // this object now owns.
    other.m_path.clear();
}

TemporaryFile::~TemporaryFile() {
    if (!m_path.empty() && !m_renamed)
        ::unlink(m_path.c_str());
}

Result<void, FileError> TemporaryFile::write(std::string_view bytes) {
    if (auto written = write_all(m_fd.get(), bytes); !written)
        return FileError{"cannot write", m_path, written.error()};
    if (::fsync(m_fd.get()) != 0)
        return FileError{"cannot write", m_path, last_error()};
    if (const std::error_code closed = m_fd.close())
        return FileError{"cannot write", m_path, closed};
    return {};
}

Result<void, FileError> TemporaryFile::replace(const std::filesystem::path& target) {
    if (::rename(m_path.c_str(), target.c_str()) != 0)
        return FileError{"cannot replace", target, last_error()};
    // The hidden name is gone after the rename, so the destructor must not unlink it.
    m_renamed = true;
    return {};
}

Result<void, FileError> TemporaryFile::link(const std::filesystem::path& target) {
    // link() never replaces and never follows a link at the target.
    if (::link(m_path.c_str(), target.c_str()) != 0)
        return FileError{"cannot store", target, last_error()};
    // m_renamed stays false: the file now has two names, and the destructor removes just the
    // hidden one.
    return {};
}

} // namespace orvane::common
