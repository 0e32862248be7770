/*
 * Makes sure the target folder exists, then leaves the replacement itself to the common library
 * and turns a failure of either step into text.
 */
#include "core/base/atomic_file.h"

#include "common/atomic_file.h"

namespace orvane {

Result<void> write_file_atomically(const std::filesystem::path& file, std::string_view text) {
    // A bare file name has an empty parent path, so the current folder stands in for it.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail("cannot create " + folder.string() + ": " + error.message());
    auto saved = common::write_file_atomically(file, text, common::Existing::Replace);
    if (!saved)
        return fail(saved.error().text());
    return {};
}

} // namespace orvane
