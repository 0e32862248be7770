#pragma once

#include "core/channel/scheme_response.h"
#include "core/lifecycle/app_config.h"
#include "core/pages/asset_table.h"

#include <string_view>

namespace orvane {

// Serves the built-in pages for the page scheme (app://localhost/...). Only the URL path
// is used. HTML responses carry the Content-Security-Policy header; a path that matches
// nothing, not even the index page, gets 404 "asset not found: {path}"; a corrupt asset
// gets 500.
class PageServer {
  public:
    PageServer(const AssetTable& assets, CspPolicy policy);

    SchemeResponse serve(std::string_view url_path) const;

  private:
    const AssetTable& m_assets;
    CspPolicy m_policy;
};

} // namespace orvane
