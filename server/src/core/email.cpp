/*
 * Brings an address to one spelling, so that forms differing in ASCII case or outer whitespace
 * compare equal. It needs exactly one '@' with something on both sides; whether the domain exists
 * is not looked at.
 */
#include "core/email.h"

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_email = 254;

} // namespace

std::optional<std::string> normalize_email(std::string_view email) {
    const auto first = email.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::nullopt;
    email = email.substr(first, email.find_last_not_of(" \t\r\n") - first + 1);
    const auto at = email.find('@');
    if (email.size() > k_longest_email || at == 0 || at == std::string_view::npos ||
        at + 1 >= email.size() || email.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    std::string normalized;
    for (const char c : email) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes up to 0x20 are the space and control characters, line breaks among them, so the
        // result can't contain one. Bytes from 0x80 up pass unchanged.
        if (byte <= 0x20 || byte == 0x7f || c == '<' || c == '>' || c == ',' || c == ';')
            return std::nullopt;
        normalized.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return normalized;
}

} // namespace orvane::server
