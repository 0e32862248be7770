/*
 * Wraps OpenSSL's one-shot HMAC call. The buffer fits the largest digest OpenSSL has, and the
 * reported length, 32 for SHA-256, sizes the result.
 */
#include "core/hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace orvane::server {

std::string hmac_sha256(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace orvane::server
