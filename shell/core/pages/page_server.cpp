/*
 * Answers a page request by resolving the URL path against the asset table, decompressing the
 * matching entry and deriving the headers from it. Failures become plain-text responses, so the
 * caller has no separate error path.
 */
#include "core/pages/page_server.h"

#include "core/pages/asset_path.h"
#include "core/pages/content_type.h"
#include "core/pages/csp.h"

#include <utility>

namespace orvane {

namespace {

SchemeResponse plain_text(int status, std::string text) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(text)};
}

} // namespace

// The table is kept by reference and must outlive the server.
PageServer::PageServer(const AssetTable& assets, CspPolicy policy)
    : m_assets(assets), m_policy(std::move(policy)) {}

SchemeResponse PageServer::serve(std::string_view url_path) const {
    const ResolvedAsset resolved = resolve_asset_path(m_assets, url_path);
    if (!resolved.entry) {
        return plain_text(404, "asset not found: " + resolved.requested);
    }
    auto bytes = decompress(*resolved.entry);
    if (!bytes) {
        return plain_text(500, bytes.error().message);
    }

    SchemeResponse response;
    response.headers.emplace_back("Content-Type",
                                  std::string(content_type(*bytes, resolved.requested)));
    // The resolved entry's path decides, not the requested one, so an HTML page reached through
    // another path still carries its policy.
    if (resolved.entry->path.ends_with(".html")) {
        response.headers.emplace_back("Content-Security-Policy",
                                      compose_page_csp(m_policy, m_assets.script_hashes(),
                                                       resolved.entry->inline_script_hashes));
    }
    // Moved last because the content type is worked out from these bytes.
    response.body = std::move(*bytes);
    return response;
}

} // namespace orvane
