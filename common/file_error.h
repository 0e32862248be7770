#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace orvane::common {

// Why a file operation failed: what was being done to which path, and the system's reason.
struct FileError {
    std::string action;
    std::filesystem::path path;
    std::error_code code;

    // "cannot write /some/file: No space left on device"
    std::string text() const { return action + " " + path.string() + ": " + code.message(); }
};

} // namespace orvane::common
