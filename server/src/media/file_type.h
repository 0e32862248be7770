#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

enum class Installers { Refused, Allowed };

// What a role may attach: installers only for SUPER_ADMIN, who also gets a larger limit.
struct AttachmentLimits {
    Installers installers;
    std::uint64_t max_bytes;
    std::string label;
};

AttachmentLimits attachment_limits_for_role(std::string_view role);

// The type a file is stored with, by the client's reported type and the file name, or none
// when the file is refused. Installers are decided by extension alone.
std::optional<std::string> resolve_attachment_type(std::string_view file_name,
                                                   std::string_view reported_type,
                                                   Installers installers);

// Whether the first bytes of a file are plausible for its resolved type. Text types must not
// hold NUL bytes; binary types must start with their format's signature.
bool content_matches_type(std::string_view mime_type, std::string_view head);

// How many leading bytes `content_matches_type` wants to see (fewer when the file is shorter).
inline constexpr std::size_t k_content_sniff_bytes = 4096;

bool is_image_type(std::string_view mime_type);

// The extension a stored file gets (never the client's). Only converted images and PDFs are
// served by their own type from their address; everything else is plain bytes there and
// keeps its type in its record.
std::string_view stored_extension(std::string_view mime_type);

// The refusal text the client shows for the same check.
std::string unsupported_type_text(std::string_view file_name, const AttachmentLimits& limits);

} // namespace orvane::server
