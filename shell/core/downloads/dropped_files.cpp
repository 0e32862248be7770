/*
 * Turns the text of a drop, a list of URIs, into file contents held in memory. read_dropped_uris
 * drives the rest: each URI that parse_uri_list yields goes through local_file_path and then
 * read_dropped_file, and the first step that fails supplies the refusal text. No state is kept
 * between calls, and a refused URI does not stop the ones after it.
 */
#include "core/downloads/dropped_files.h"

#include "common/percent_decode.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace orvane {

namespace {

constexpr std::string_view k_file_scheme = "file://";

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> parse_uri_list(std::string_view text) {
    std::vector<std::string> uris;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: `end` is then npos, the line is all that remains, and
        // emptying `text` ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        uris.emplace_back(line);
    }
    return uris;
}

Result<std::filesystem::path> local_file_path(std::string_view uri) {
    if (!starts_with_ignoring_case(uri, k_file_scheme))
        return fail("not a local file");
    std::string_view rest = uri.substr(k_file_scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return fail("no path");
    // Only this machine's files: no host, or the host named as this machine.
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return fail("a file on another host");
    std::string_view path = rest.substr(slash);
    // Cut before decoding, so that an escaped "%3F" or "%23" remains part of the file name.
    if (const std::size_t query = path.find_first_of("?#"); query != std::string_view::npos)
        path = path.substr(0, query);
    const auto decoded = common::percent_decode_strict(path);
    if (!decoded)
        return fail("a broken percent escape");
    // A NUL cannot be in a path; it would cut the name short.
    if (decoded->find('\0') != std::string::npos)
        return fail("a NUL in the path");
    return std::filesystem::path(*decoded);
}

Result<DroppedFile> read_dropped_file(const std::filesystem::path& path, std::uintmax_t largest) {
    std::error_code error;
    // status follows symbolic links, so a link to a regular file is accepted. Checking the type
    // before opening also keeps a FIFO from blocking the open.
    const auto status = std::filesystem::status(path, error);
    if (error)
        return fail("cannot be found");
    if (!std::filesystem::is_regular_file(status))
        return fail("is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return fail("cannot be read");
    // Refused by its reported size first, so that an oversized file is not loaded into memory.
    if (size > largest)
        return fail("is larger than any upload may be");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot be read");
    DroppedFile file{path.filename().string(), {}};
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail("cannot be read");
    // The file may have grown since its size was read.
    if (file.bytes.size() > largest)
        return fail("is larger than any upload may be");
    return file;
}

DropReading read_dropped_uris(std::string_view uri_list, std::uintmax_t largest) {
    DropReading reading;
    for (const std::string& uri : parse_uri_list(uri_list)) {
        auto path = local_file_path(uri);
        // An error from the path step is carried over as the file's error, so both kinds of
        // failure end in the one refusal branch below.
        auto file = path ? read_dropped_file(*path, largest) : Result<DroppedFile>(path.error());
        if (file)
            reading.files.push_back(std::move(*file));
        else
            reading.refusals.push_back(uri + ": " + file.error().message);
    }
    return reading;
}

} // namespace orvane
