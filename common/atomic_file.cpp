/*
 * Puts files in place so that they survive a crash, by ordering three steps: flush the contents,
 * give the file its final name, flush the folder that holds the name. Each step that fails returns
 * at once with the path and the system's error code, and success is reported only after the folder
 * flush.
 */
#include "common/atomic_file.h"

#include "common/temporary_file.h"
#include "common/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::common {

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

Result<void, FileError> sync_path(const std::filesystem::path& path, int flags) {
    const UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd)
        return FileError{"cannot open", path, last_error()};
    // A read-only descriptor is enough for fsync, which lets this serve folders as well as files.
    if (::fsync(fd.get()) != 0)
        return FileError{"cannot flush", path, last_error()};
    return {};
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    // A bare name such as "notes.txt" has an empty parent path, which cannot be opened, so the
    // current folder stands in.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

Result<void, FileError> sync_folder(const std::filesystem::path& folder) {
    return sync_path(folder, O_RDONLY | O_DIRECTORY);
}

Result<Saved, FileError> write_file_atomically(const std::filesystem::path& path,
                                               std::string_view bytes, Existing existing,
                                               mode_t mode) {
    const std::filesystem::path folder = folder_of(path);
    // Created in the target's own folder because neither a rename nor a hard link can cross file
    // systems.
    auto temporary = TemporaryFile::create(folder, mode);
    if (!temporary)
        return temporary.error();
    if (auto written = temporary->write(bytes); !written)
        return written.error();
    Saved saved = Saved::Written;
    if (existing == Existing::Replace) {
        if (auto replaced = temporary->replace(path); !replaced)
            return replaced.error();
    } else if (auto linked = temporary->link(path); !linked) {
        // A hard link fails when the name is taken, so checking and creating are one step and two
        // writers cannot both win. Other failures are real errors.
        if (linked.error().code != std::errc::file_exists)
            return linked.error();
        saved = Saved::KeptExisting;
    }
    // Without the folder on disk the move may not survive a crash, so saying it was saved
    // would be untrue.
    if (auto synced = sync_folder(folder); !synced)
        return synced.error();
    return saved;
}

Result<void, FileError> move_file_durably(const std::filesystem::path& file,
                                          const std::filesystem::path& target) {
    // The contents must reach the disk before the rename, or a crash could leave the target name
    // on an incomplete file.
    if (auto synced = sync_path(file, O_RDONLY); !synced)
        return synced.error();
    if (::rename(file.c_str(), target.c_str()) != 0)
        return FileError{"cannot move", target, last_error()};
    return sync_folder(folder_of(target));
}

} // namespace orvane::common
