/*
 * Decides which service origin to use. choose_service_address takes the text from the strongest
 * source that is set and passes it to parse_service_address, which reduces it to scheme, host and
 * port. A failure in reading the config file or in parsing becomes a refusal text beside the
 * fallback, so the caller gets an address either way. Nothing is cached: the config file is read
 * again on each call that needs it.
 */
#include "core/lifecycle/service_address.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace orvane {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold.
    std::ranges::transform(result, result.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Brackets and colons fail here, which is why IPv6 hosts have a check of their own.
bool is_host_name(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-')
        return false;
    return std::ranges::all_of(
        host, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

bool is_ipv6_literal(std::string_view host) {
    // The shortest literal is "[::]", four characters.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    return std::ranges::all_of(host.substr(1, host.size() - 2), [](unsigned char c) {
        return std::isxdigit(c) || c == ':' || c == '.';
    });
}

bool is_port(std::string_view port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // Comparing `end` with the end of the text refuses "80x", whose leading digits alone would
    // parse. An empty text or a number too large for `value` sets `error`.
    return error == std::errc{} && end == port.data() + port.size() && value >= 1 && value <= 65535;
}

Error refused(std::string_view text, std::string_view why) {
    return fail("\"" + std::string(text) + "\" is not a service address: " + std::string(why));
}

// Splits "host[:port]"; an IPv6 literal keeps its brackets.
std::pair<std::string_view, std::optional<std::string_view>>
split_port(std::string_view authority) {
    // A colon inside the brackets belongs to the address: "[::1]" has no port, while "[::1]:3001"
    // splits into "[::1]" and "3001". "host:" yields an empty port, which is_port refuses.
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket))
        return {authority, std::nullopt};
    return {authority.substr(0, colon), authority.substr(colon + 1)};
}

// Has three outcomes: the text, an empty optional when the file or the key is absent, and an error
// when the content has the wrong form.
Result<std::optional<std::string>> config_file_setting(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (!std::filesystem::exists(file, error))
            return std::optional<std::string>{};
        return fail("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed JSON comes back as a discarded value, tested next.
    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        return fail(file.string() + " is not a JSON object");
    const auto setting = json.find("serviceUrl");
    if (setting == json.end())
        return std::optional<std::string>{};
    if (!setting->is_string())
        return fail("serviceUrl in " + file.string() + " is not a text");
    return std::optional<std::string>{setting->get<std::string>()};
}

} // namespace

// Relies on an origin starting with "http", as parse_service_address produces; on an empty one
// substr throws std::out_of_range.
std::string ServiceAddress::websocket_origin() const {
    // "http" becomes "ws" and "https" "wss".
    return "ws" + origin.substr(4);
}

Result<ServiceAddress> parse_service_address(std::string_view text) {
    if (text.empty())
        return refused(text, "it is empty");
    const auto separator = text.find("://");
    if (separator == std::string_view::npos)
        return refused(text, "it must start with http:// or https://");
    const std::string scheme = lower(text.substr(0, separator));
    if (scheme != "http" && scheme != "https")
        return refused(text, "it must start with http:// or https://");
    std::string_view authority = text.substr(separator + 3);
    if (authority.ends_with('/'))
        authority.remove_suffix(1);
    if (authority.find_first_of("/?#") != std::string_view::npos)
        return refused(text, "it may not have a path, query or fragment");
    // The host check would also turn down a user name, but with a vaguer reason, so this test
    // comes first.
    if (authority.find('@') != std::string_view::npos)
        return refused(text, "it may not carry a user name or password");
    if (std::ranges::any_of(authority, [](unsigned char c) { return std::isspace(c); }))
        return refused(text, "it may not contain spaces");
    const auto [host, port] = split_port(authority);
    if (!is_host_name(host) && !is_ipv6_literal(host))
        return refused(text, "the host name is missing or malformed");
    if (port && !is_port(*port))
        return refused(text, "the port must be a number from 1 to 65535");
    std::string origin = scheme + "://" + lower(host);
    if (port)
        origin += ":" + std::string(*port);
    return ServiceAddress{std::move(origin)};
}

ServiceAddressChoice choose_service_address(std::optional<std::string_view> environment,
                                            const std::optional<std::filesystem::path>& config_file,
                                            const ServiceAddress& fallback) {
    const auto refuse = [&fallback](std::string_view why) {
        return ServiceAddressChoice{fallback, std::string(why) + "; using " + fallback.origin};
    };
    std::optional<std::string> setting;
    std::string source;
    // A variable that is set but empty still counts as the setting: it is refused as empty, and
    // the config file is not consulted.
    if (environment) {
        setting = std::string(*environment);
        source = std::string(k_service_address_variable);
    } else if (config_file) {
        auto from_file = config_file_setting(*config_file);
        if (!from_file)
            return refuse(from_file.error().message);
        setting = std::move(*from_file);
        source = config_file->string();
    }
    if (!setting)
        return {fallback, std::nullopt};
    auto address = parse_service_address(*setting);
    if (!address)
        return refuse(address.error().message + " (" + source + ")");
    return {std::move(*address), std::nullopt};
}

} // namespace orvane
