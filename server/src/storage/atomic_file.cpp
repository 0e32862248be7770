/*
 * Passes the write to the common helper and splits a failure in two: its text is logged, the
 * caller gets a generic error.
 */
#include "storage/atomic_file.h"

#include "core/log.h"

namespace orvane::server {

Outcome<Saved> save_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                    Existing existing) {
    auto saved = common::write_file_atomically(path, bytes, existing);
    if (!saved) {
        log_line(saved.error().text());
        return internal_failure();
    }
    return *saved;
}

} // namespace orvane::server
