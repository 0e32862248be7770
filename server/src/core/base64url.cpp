/*
 * Converts between raw bytes and URL-friendly base64 text by running OpenSSL's standard codec and
 * translating the two characters that differ. Encoding strips the padding the codec adds, and
 * decoding puts it back before the call, since the codec works on whole groups of four characters.
 */
#include "core/base64url.h"

#include <openssl/evp.h>

namespace orvane::server {

std::string base64url_encode(std::string_view bytes) {
    // The codec writes four characters per started group of three bytes and a terminating NUL,
    // hence the extra 1: 4 bytes need 4 * 2 + 1 = 9.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

std::optional<std::string> base64url_decode(std::string_view text) {
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // Two or three leftover characters hold one or two bytes, but a single one has just 6 bits and
    // can't form a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string standard;
    standard.reserve(text.size() + 3);
    for (const char c : text) {
        if (c == '+' || c == '/')
            return std::nullopt;
        standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    const std::size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    std::string bytes(standard.size() / 4 * 3, '\0');
    // EVP_DecodeBlock rejects characters outside the alphabet but counts padding as zeros.
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(standard.data()),
                                        static_cast<int>(standard.size()));
    if (written < 0)
        return std::nullopt;
    // The zeros counted for padding are cut off here: "QQ" becomes "QQ==", decodes to 3 bytes and
    // keeps 3 - 2 = 1.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

} // namespace orvane::server
