#include "core/pages/asset_path.h"

#include <optional>

namespace orvane {

namespace {

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

} // namespace

std::string percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hex_value(text[i + 1]);
            const auto low = hex_value(text[i + 2]);
            if (high && low) {
                decoded.push_back(static_cast<char>(*high * 16 + *low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

ResolvedAsset resolve_asset_path(const AssetTable& table, std::string_view url_path) {
    if (url_path.ends_with('/')) {
        url_path.remove_suffix(1);
    }
    ResolvedAsset resolved{percent_decode(url_path), nullptr};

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
