#include "core/downloads/download_saver.h"

#include "core/downloads/download_name.h"

#include "common/temporary_file.h"

#include <string>
#include <sys/stat.h>

namespace orvane {

namespace {

namespace fs = std::filesystem;

bool entry_exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string numbered_name(std::string_view name, unsigned n) {
    const auto dot = name.rfind('.');
    const bool has_extension = dot != std::string_view::npos && dot != 0;
    const std::string_view stem = has_extension ? name.substr(0, dot) : name;
    const std::string_view extension = has_extension ? name.substr(dot) : std::string_view();
    const std::string number = " (" + std::to_string(n) + ")";
    // An extension too long to keep whole gives up its place to the number.
    if (number.size() + extension.size() > k_file_name_byte_limit)
        return std::string(utf8_prefix(name, k_file_name_byte_limit - number.size())) + number;
    const std::size_t room = k_file_name_byte_limit - number.size() - extension.size();
    return std::string(utf8_prefix(stem, room)) + number + std::string(extension);
}

Result<fs::path> save_download_file(const fs::path& folder, std::string_view name,
                                    std::string_view bytes) {
    // The first free name as things stand names the save in a failure text.
    unsigned n = 0;
    auto candidate = [&] { return folder / (n == 0 ? std::string(name) : numbered_name(name, n)); };
    while (entry_exists(candidate()))
        ++n;
    const auto failed = [&](const std::error_code& error) {
        return fail("Couldn't save " + candidate().string() + ": " + error.message());
    };

    std::error_code created;
    fs::create_directories(folder, created);
    if (created)
        return failed(created);

    auto temporary = common::TemporaryFile::create(folder, 0666);
    if (!temporary)
        return failed(temporary.error().code);
    if (auto written = temporary->write(bytes); !written)
        return failed(written.error().code);
    // A name taken since the search moves the save on to the next number.
    for (;; ++n) {
        auto linked = temporary->link(candidate());
        if (linked)
            return candidate();
        if (linked.error().code != std::errc::file_exists)
            return failed(linked.error().code);
    }
}

} // namespace orvane
