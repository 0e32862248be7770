#pragma once

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The chat service's origin, "http(s)://host[:port]" with scheme and host in lower case.
struct ServiceAddress {
    std::string origin;

    // The same origin for the live connection: ws:// or wss://.
    std::string websocket_origin() const;
    bool operator==(const ServiceAddress&) const = default;
};

// Reads an address as a person writes it. Only an HTTP or HTTPS origin is taken, with an
// optional port and trailing slash; credentials, paths, queries and spaces are refused,
// since the pages add their own paths and the policy admits whole origins.
Result<ServiceAddress> parse_service_address(std::string_view text);

// Where the address may be set at run time, strongest first.
inline constexpr std::string_view k_service_address_variable = "ORVANE_SERVICE_URL";
inline constexpr std::string_view k_service_config_file_name = "config.json";

// The address in force and, when a setting was refused, the line that says why.
struct ServiceAddressChoice {
    ServiceAddress address;
    std::optional<std::string> refusal;
};

// The environment's address, else the config file's "serviceUrl", else `fallback`. A
// setting that is present but malformed (or a config file that cannot be read) is refused
// and `fallback` is used.
ServiceAddressChoice choose_service_address(std::optional<std::string_view> environment,
                                            const std::optional<std::filesystem::path>& config_file,
                                            const ServiceAddress& fallback);

} // namespace orvane
