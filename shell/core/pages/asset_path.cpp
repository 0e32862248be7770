#include "core/pages/asset_path.h"

#include "common/percent_decode.h"

namespace orvane {

ResolvedAsset resolve_asset_path(const AssetTable& table, std::string_view url_path) {
    if (url_path.ends_with('/')) {
        url_path.remove_suffix(1);
    }
    ResolvedAsset resolved{common::percent_decode(url_path), nullptr};

    std::string_view candidate = resolved.requested;
    if (candidate.starts_with('/')) {
        candidate.remove_prefix(1);
    }
    if (candidate.empty()) {
        candidate = "index.html";
    }
    const std::string key = "/" + std::string(candidate);
    for (const std::string& attempt :
         {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (const AssetEntry* entry = table.find(attempt)) {
            resolved.entry = entry;
            break;
        }
    }
    return resolved;
}

} // namespace orvane
