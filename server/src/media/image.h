#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace orvane::server {

enum class ImageFormat { Png, Jpeg, Gif, Webp };

// The format named by a file's first bytes; only the four formats chat accepts.
std::optional<ImageFormat> sniff_image_format(std::string_view head);

// Decodes a PNG, JPEG, GIF or WebP (animations kept), applies its orientation, drops its
// metadata and encodes it as WebP. Images beyond `k_max_image_pixels` are refused from their
// header, before anything is decoded; conversions running at once together encode at most
// `k_max_image_pixels`, the others waiting their turn, so their memory stays bounded.
Outcome<std::string> convert_to_webp(std::string_view bytes);

// The centre square of the first frame, scaled to `side` pixels, as WebP.
Outcome<std::string> square_avatar_webp(std::string_view bytes, int side);

inline constexpr long long k_max_image_pixels = 64'000'000;

} // namespace orvane::server
