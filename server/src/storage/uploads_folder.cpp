#include "storage/uploads_folder.h"

#include "core/log.h"
#include "core/random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::server {

namespace {

constexpr std::string_view k_lock_suffix = ".lock";
// A claim only fails when another process's sweep took its lock file at the very moment it
// was made; a fresh id succeeds the next time.
constexpr int k_claim_attempts = 5;

// Removes the folder of a process that no longer runs, and then its lock file, while
// holding that lock; a lock somebody holds is left alone.
void clear_if_stopped(const std::filesystem::path& lock_path) {
    common::UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    std::filesystem::path folder = lock_path;
    folder.replace_extension();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        log_line("cannot clear the uploads folder " + folder.string() + ": " + error.message());
    ::unlink(lock_path.c_str());
}

// Folders and files that no lock file names: left by an earlier layout, or by a process
// stopped between removing its folder and its lock. A claim makes its lock before its
// folder, so a folder without one is never still in use.
void clear_unclaimed(const std::filesystem::path& parent) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == k_lock_suffix)
            continue;
        std::filesystem::path lock_path = path;
        lock_path += k_lock_suffix;
        if (std::filesystem::exists(lock_path, error))
            continue;
        std::filesystem::remove_all(path, error);
    }
}

} // namespace

Outcome<UploadsFolder> UploadsFolder::claim(const std::filesystem::path& parent) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error)
        return refuse(500, "cannot create the uploads folder " + parent.string() + ": " +
                               error.message());
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
        if (entry.path().extension() == k_lock_suffix)
            clear_if_stopped(entry.path());
    clear_unclaimed(parent);

    for (int attempt = 0; attempt < k_claim_attempts; ++attempt) {
        const std::string id = random_id("");
        const std::filesystem::path lock_path = parent / (id + std::string(k_lock_suffix));
        common::UniqueFd lock(
            ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0)
            return refuse(500, "cannot lock the uploads folder " + lock_path.string() + ": " +
                                   std::strerror(errno));
        // A sweep that took the lock first has removed the file: the lock held is on nothing.
        struct stat held {};
        struct stat named {};
        if (::fstat(lock.get(), &held) != 0 || ::stat(lock_path.c_str(), &named) != 0 ||
            held.st_ino != named.st_ino || held.st_dev != named.st_dev)
            continue;
        const std::filesystem::path folder = parent / id;
        std::filesystem::create_directory(folder, error);
        if (error) {
            ::unlink(lock_path.c_str());
            return refuse(500, "cannot create the uploads folder " + folder.string() + ": " +
                                   error.message());
        }
        return UploadsFolder(folder, lock_path, std::move(lock));
    }
    return refuse(500, "cannot claim an uploads folder in " + parent.string());
}

UploadsFolder::UploadsFolder(UploadsFolder&& other) noexcept
    : m_path(std::move(other.m_path)), m_lock_path(std::move(other.m_lock_path)),
      m_lock(std::move(other.m_lock)) {}

UploadsFolder::~UploadsFolder() {
    if (!m_lock)
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    ::unlink(m_lock_path.c_str());
}

} // namespace orvane::server
