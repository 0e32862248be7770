#pragma once

#include <string>
#include <string_view>

namespace orvane::tools {

// The CSP hash source of a script's text: 'sha256-<standard Base64 of the digest>'.
std::string csp_sha256_source(std::string_view script);

} // namespace orvane::tools
