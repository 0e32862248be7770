#pragma once

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The largest file any signed-in person may upload; the page applies the person's own limit.
inline constexpr std::uintmax_t k_largest_dropped_file = 157'286'400;

// The URIs of a text/uri-list: one a line (CRLF or LF), lines starting with '#' are comments.
std::vector<std::string> parse_uri_list(std::string_view text);

// The local path a file: URI names, percent-decoded, or why it names none.
Result<std::filesystem::path> local_file_path(std::string_view uri);

// A file dropped from another program, read whole.
struct DroppedFile {
    std::string name;
    std::string bytes;
};

// Reads a regular, readable file of at most `largest` bytes, or says why it was refused.
Result<DroppedFile> read_dropped_file(const std::filesystem::path& path, std::uintmax_t largest);

// The files the URIs name that could be read, and one line for each refused URI.
struct DropReading {
    std::vector<DroppedFile> files;
    std::vector<std::string> refusals;
};

DropReading read_dropped_uris(std::string_view uri_list, std::uintmax_t largest);

} // namespace orvane
