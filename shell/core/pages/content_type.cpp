#include "core/pages/content_type.h"

#include <array>

namespace orvane {

namespace {

// A file kind recognised by bytes at a fixed offset; `also` is a second mark some
// containers (RIFF, ISO media) need to tell their kinds apart.
struct Signature {
    std::size_t offset;
    std::string_view magic;
    std::string_view type;
    std::size_t also_offset = 0;
    std::string_view also = {};
};

using namespace std::string_view_literals;

// More specific marks first: the RIFF and ISO media kinds before the general ones.
constexpr std::array k_signatures = {
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"},
    Signature{0, "GIF8"sv, "image/gif"},
    Signature{0, "RIFF"sv, "image/webp", 8, "WEBP"sv},
    Signature{0, "RIFF"sv, "audio/x-wav", 8, "WAVE"sv},
    Signature{0, "RIFF"sv, "video/x-msvideo", 8, "AVI "sv},
    Signature{4, "ftypavif"sv, "image/avif"},
    Signature{4, "ftypheic"sv, "image/heif"},
    Signature{4, "ftypqt  "sv, "video/quicktime"},
    Signature{4, "ftypM4A "sv, "audio/mp4"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "II*\x00"sv, "image/tiff"},
    Signature{0, "MM\x00*"sv, "image/tiff"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "\xff\xfb"sv, "audio/mpeg"},
    Signature{0, "\xff\xf3"sv, "audio/mpeg"},
    Signature{0, "\xff\xf2"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{0, "MThd"sv, "audio/midi"},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "\x1f\x8b\x08"sv, "application/gzip"},
    Signature{0, "BZh"sv, "application/x-bzip2"},
    Signature{0, "\xfd\x37\x7a\x58\x5a\x00"sv, "application/x-xz"},
    Signature{0, "\x28\xb5\x2f\xfd"sv, "application/zstd"},
    Signature{0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed"},
    Signature{0, "Rar!\x1a\x07"sv, "application/vnd.rar"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "\x00\x61\x73\x6d"sv, "application/wasm"},
    Signature{0, "wOFF"sv, "font/woff"},
    Signature{0, "wOF2"sv, "font/woff2"},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    Signature{0, "OTTO"sv, "font/otf"},
    Signature{0, "SQLite format 3\x00"sv, "application/vnd.sqlite3"},
    Signature{0,
              "\x7f"
              "ELF"sv,
              "application/x-executable"},
};

struct Extension {
    std::string_view extension;
    std::string_view type;
};

constexpr std::array k_extensions = {
    Extension{"bin", "application/octet-stream"},
    Extension{"css", "text/css"},
    Extension{"csv", "text/csv"},
    Extension{"html", "text/html"},
    Extension{"ico", "image/vnd.microsoft.icon"},
    Extension{"js", "text/javascript"},
    Extension{"mjs", "text/javascript"},
    Extension{"json", "application/json"},
    Extension{"jsonld", "application/ld+json"},
    Extension{"mp4", "video/mp4"},
    Extension{"rtf", "application/rtf"},
    Extension{"svg", "image/svg+xml"},
    Extension{"txt", "text/plain"},
};

bool has_at(std::string_view content, std::size_t offset, std::string_view magic) {
    return content.size() >= offset + magic.size() && content.substr(offset, magic.size()) == magic;
}

std::string_view type_from_signature(std::string_view content) {
    for (const Signature& signature : k_signatures) {
        if (has_at(content, signature.offset, signature.magic) &&
            (signature.also.empty() || has_at(content, signature.also_offset, signature.also))) {
            return signature.type;
        }
    }
    return {};
}

std::string_view type_from_extension(std::string_view path) {
    const auto dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const Extension& entry : k_extensions) {
        if (entry.extension == extension) {
            return entry.type;
        }
    }
    return "text/html";
}

} // namespace

std::string_view content_type(std::string_view content, std::string_view requested_path) {
    if (!requested_path.ends_with(".svg")) {
        if (const auto type = type_from_signature(content); !type.empty()) {
            return type;
        }
    }
    return type_from_extension(requested_path);
}

} // namespace orvane
