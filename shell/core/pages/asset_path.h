#pragma once

#include "core/pages/asset_table.h"

#include <string>
#include <string_view>

namespace orvane {

// A request path matched to a table entry.
struct ResolvedAsset {
    // The decoded request path; the content type is decided from it, not from the entry.
    std::string requested;
    const AssetEntry* entry = nullptr;
};

// Resolves a URL path: drop one trailing "/", percent-decode once, then look up the path,
// the path + ".html", the path + "/index.html" and finally "/index.html". Lookups are by
// exact key, so "..", NUL bytes or double escapes can only fall through to the index page.
// Returns an entry of nullptr when even the index page is missing.
ResolvedAsset resolve_asset_path(const AssetTable& table, std::string_view url_path);

} // namespace orvane
