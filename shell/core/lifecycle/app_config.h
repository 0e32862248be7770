#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Product identity, built into the program.
inline constexpr std::string_view k_product_name = "Orvane Chat";
inline constexpr std::string_view k_version = "0.1.0";
inline constexpr std::string_view k_identifier = "solutions.orvane.chat";
inline constexpr std::string_view k_package_name = "orvane-chat";
inline constexpr std::string_view k_author = "Orvane";
inline constexpr std::string_view k_description = "Orvane Team Chat for macOS, Windows and Linux";

// The built-in pages are served under this scheme and host; it is the pages' origin.
inline constexpr std::string_view k_page_scheme = "app";
inline constexpr std::string_view k_page_origin = "app://localhost";
// Development builds load the pages from the local development server instead.
inline constexpr std::string_view k_dev_page_origin = "http://localhost:5185";

// One directive of a content security policy, with its sources in order.
struct CspDirective {
    std::string name;
    std::vector<std::string> sources;
};
using CspPolicy = std::vector<CspDirective>;

// The policy every page runs under before the page server adds its script hashes.
const CspPolicy& content_security_policy();

} // namespace orvane
