/*
 * Digests the script's exact bytes with SHA-256, Base64-encodes the result and adds the prefix and
 * quotes that CSP requires, so even a whitespace change gives a different source.
 */
#include "tools/csp_hash.h"

#include <array>

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace orvane::tools {

std::string csp_sha256_source(std::string_view script) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(script.data()), script.size(), digest.data());
    // Base64 of 32 bytes is 44 characters; EVP_EncodeBlock adds the terminating NUL.
    std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
    // The returned length excludes the NUL, which keeps it out of the string.
    const int length =
        EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
    return "'sha256-" +
           std::string(reinterpret_cast<const char*>(base64.data()),
                       static_cast<std::size_t>(length)) +
           "'";
}

} // namespace orvane::tools
