#pragma once

#include "common/unique_fd.h"
#include "core/outcome.h"

#include <filesystem>

namespace orvane::server {

// This process's own folder for uploads arriving, inside a folder that every process sharing
// the data folder uses. A process holds a lock on its `<id>.lock` file for as long as it
// runs; the system lets the lock go when the process ends, however it ends. A process
// starting clears the folders whose lock nobody holds, and never one whose owner still runs,
// so a start never breaks another process's uploads in progress.
class UploadsFolder {
  public:
    // Clears what stopped processes left in `parent` and claims a fresh folder in it.
    static Outcome<UploadsFolder> claim(const std::filesystem::path& parent);

    UploadsFolder(UploadsFolder&& other) noexcept;
    UploadsFolder& operator=(UploadsFolder&&) = delete;
    UploadsFolder(const UploadsFolder&) = delete;
    UploadsFolder& operator=(const UploadsFolder&) = delete;
    // Removes the folder and lets the claim go.
    ~UploadsFolder();

    const std::filesystem::path& path() const { return m_path; }

  private:
    UploadsFolder(std::filesystem::path path, std::filesystem::path lock_path,
                  common::UniqueFd lock)
        : m_path(std::move(path)), m_lock_path(std::move(lock_path)), m_lock(std::move(lock)) {}

    std::filesystem::path m_path;
    std::filesystem::path m_lock_path;
    common::UniqueFd m_lock;
};

} // namespace orvane::server
