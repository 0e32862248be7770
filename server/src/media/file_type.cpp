#include "media/file_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace orvane::server {
namespace {

using TypeEntry = std::pair<std::string_view, std::string_view>;

constexpr std::array k_allowed_types{
    TypeEntry{"pdf", "application/pdf"},
    TypeEntry{"doc", "application/msword"},
    TypeEntry{"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    TypeEntry{"xls", "application/vnd.ms-excel"},
    TypeEntry{"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    TypeEntry{"ppt", "application/vnd.ms-powerpoint"},
    TypeEntry{"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    TypeEntry{"csv", "text/csv"},
    TypeEntry{"json", "application/json"},
    TypeEntry{"txt", "text/plain"},
    TypeEntry{"md", "text/markdown"},
    TypeEntry{"markdown", "text/markdown"},
    TypeEntry{"png", "image/png"},
    TypeEntry{"jpg", "image/jpeg"},
    TypeEntry{"jpeg", "image/jpeg"},
    TypeEntry{"webp", "image/webp"},
    TypeEntry{"gif", "image/gif"},
};

constexpr std::array k_installer_types{
    TypeEntry{"dmg", "application/x-apple-diskimage"},
    TypeEntry{"exe", "application/vnd.microsoft.portable-executable"},
    TypeEntry{"apk", "application/vnd.android.package-archive"},
    TypeEntry{"deb", "application/vnd.debian.binary-package"},
    TypeEntry{"rpm", "application/x-rpm"},
};

constexpr std::array<std::string_view, 5> k_uninformative_types{
    "", "application/octet-stream", "binary/octet-stream", "application/zip",
    "application/x-zip-compressed"};

constexpr std::array<std::string_view, 4> k_plain_text_names{"readme", "license", "changelog",
                                                             "contributing"};

constexpr std::string_view k_base_label =
    "PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images";

std::string lower_trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// What follows the last dot, unless that dot starts the name.
std::optional<std::string> extension_of(std::string_view file_name) {
    std::string name = lower_trimmed(file_name);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    // "report.PDF " gives "pdf" and "a.tar.gz" gives "gz". A closing dot gives an empty extension,
    // which matches no table entry.
    return name.substr(dot + 1);
}

template <std::size_t N>
std::optional<std::string_view> lookup(const std::array<TypeEntry, N>& table,
                                       std::string_view extension) {
    for (const auto& [ext, type] : table) {
        if (ext == extension)
            return type;
    }
    return std::nullopt;
}

template <std::size_t N>
bool contains_type(const std::array<TypeEntry, N>& table, std::string_view type) {
    return std::any_of(table.begin(), table.end(),
                       [&](const TypeEntry& e) { return e.second == type; });
}

std::optional<std::string> type_from_name(std::string_view file_name) {
    if (auto extension = extension_of(file_name)) {
        if (auto type = lookup(k_allowed_types, *extension))
            return std::string(*type);
        return std::nullopt;
    }
    std::string name = lower_trimmed(file_name);
    if (std::find(k_plain_text_names.begin(), k_plain_text_names.end(), name) !=
        k_plain_text_names.end())
        return "text/plain";
    return std::nullopt;
}

bool starts_with_bytes(std::string_view head, std::string_view signature) {
    return head.starts_with(signature);
}

} // namespace

AttachmentLimits attachment_limits_for_role(std::string_view role) {
    if (role == "SUPER_ADMIN") {
        return {Installers::Allowed, 157'286'400,
                std::string(k_base_label) + ", or installers (DMG, EXE, APK, DEB, RPM)"};
    }
    return {Installers::Refused, 26'214'400, std::string(k_base_label)};
}

std::optional<std::string> resolve_attachment_type(std::string_view file_name,
                                                   std::string_view reported_type,
                                                   Installers installers) {
    if (auto extension = extension_of(file_name)) {
        if (auto installer = lookup(k_installer_types, *extension)) {
            if (installers == Installers::Allowed)
                return std::string(*installer);
            return std::nullopt;
        }
    }
    std::string reported = lower_trimmed(reported_type);
    if (reported == "text/x-markdown")
        reported = "text/markdown";
    if (contains_type(k_allowed_types, reported))
        return reported;
    if (std::find(k_uninformative_types.begin(), k_uninformative_types.end(), reported) !=
        k_uninformative_types.end())
        return type_from_name(file_name);
    return std::nullopt;
}

bool content_matches_type(std::string_view mime_type, std::string_view head) {
    using namespace std::string_view_literals;
    // Text has no signature, so a NUL byte is taken as the mark of binary data; an empty head
    // passes.
    if (mime_type.starts_with("text/") || mime_type == "application/json")
        return head.find('\0') == std::string_view::npos;
    if (mime_type == "image/png")
        return starts_with_bytes(head, "\x89PNG\r\n\x1a\n"sv);
    if (mime_type == "image/jpeg")
        return starts_with_bytes(head, "\xff\xd8\xff"sv);
    if (mime_type == "image/gif")
        return starts_with_bytes(head, "GIF87a"sv) || starts_with_bytes(head, "GIF89a"sv);
    // Other formats start with RIFF too, so WEBP at offset 8 is needed as well. The length test
    // comes first because substr throws when its start is past the end.
    if (mime_type == "image/webp")
        return head.size() >= 12 && starts_with_bytes(head, "RIFF"sv) &&
               head.substr(8, 4) == "WEBP"sv;
    // The mark may sit anywhere in head, since some PDFs have bytes before it.
    if (mime_type == "application/pdf")
        return head.find("%PDF-"sv) != std::string_view::npos;
    // The three older Office formats share one container, so this cannot tell a DOC from an XLS.
    if (mime_type == "application/msword" || mime_type == "application/vnd.ms-excel" ||
        mime_type == "application/vnd.ms-powerpoint")
        return starts_with_bytes(head, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv);
    if (mime_type.starts_with("application/vnd.openxmlformats-officedocument.") ||
        mime_type == "application/vnd.android.package-archive")
        return starts_with_bytes(head, "PK\x03\x04"sv);
    if (mime_type == "application/vnd.microsoft.portable-executable")
        return starts_with_bytes(head, "MZ"sv);
    if (mime_type == "application/vnd.debian.binary-package")
        return starts_with_bytes(head, "!<arch>\n"sv);
    if (mime_type == "application/x-rpm")
        return starts_with_bytes(head, "\xed\xab\xee\xdb"sv);
    // Disk images carry their signature at the end; the extension alone decides.
    return mime_type == "application/x-apple-diskimage";
}

bool is_image_type(std::string_view mime_type) {
    return mime_type.starts_with("image/");
}

std::string_view stored_extension(std::string_view mime_type) {
    if (mime_type == "image/webp")
        return "webp";
    if (mime_type == "application/pdf")
        return "pdf";
    // The fallback covers all other types, so a PNG gets "bin" too.
    return "bin";
}

std::string unsupported_type_text(std::string_view file_name, const AttachmentLimits& limits) {
    return "\"" + std::string(file_name) +
           "\" isn't a supported file type. Allowed: " + limits.label + ".";
}

} // namespace orvane::server
