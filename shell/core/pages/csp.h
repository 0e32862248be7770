#pragma once

#include "core/lifecycle/app_config.h"
#include "core/lifecycle/service_address.h"

#include <span>
#include <string>
#include <string_view>

namespace orvane {

// The Content-Security-Policy header of an HTML page: `base` with the script hashes of
// every script file and of the page's inline scripts added to script-src. style-src is
// never changed: any hash there would switch off its 'unsafe-inline'.
// `base` with the service's origin admitted where the pages reach it: requests and the live
// connection (connect-src), pictures and recordings (img-src, media-src).
CspPolicy admit_service(CspPolicy base, const ServiceAddress& service);

std::string compose_page_csp(const CspPolicy& base, std::span<const std::string_view> script_hashes,
                             std::span<const std::string_view> inline_script_hashes);

} // namespace orvane
