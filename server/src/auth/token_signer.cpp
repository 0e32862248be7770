/*
 * Signs claims into the three-part text header.payload.signature and turns such text back into
 * claims. Both directions compute the HMAC over the encoded text before the second dot, so
 * verifying does not depend on how the JSON was laid out. The signature is compared before any
 * JSON is parsed.
 */
#include "auth/token_signer.h"

#include "core/base64url.h"
#include "core/hmac.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace orvane::server {

namespace {

// Drops the fraction of a second, so claims read back from a token can be slightly earlier than
// those signed.
std::int64_t epoch_seconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

} // namespace

std::string TokenSigner::sign(const TokenClaims& claims) const {
    const std::string header = base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
    const nlohmann::json payload = {{"sub", claims.user_id},
                                    {"jti", claims.token_id},
                                    {"iat", epoch_seconds(claims.issued_at)},
                                    {"exp", epoch_seconds(claims.expires_at)}};
    const std::string signing_input = header + "." + base64url_encode(payload.dump());
    return signing_input + "." + base64url_encode(hmac_sha256(m_secret, signing_input));
}

std::optional<TokenClaims> TokenSigner::verify(std::string_view token) const {
    const std::size_t first = token.find('.');
    // Without a first dot this stays npos, and the check below refuses the token, as it does for a
    // third dot.
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return std::nullopt;

    const auto signature = base64url_decode(token.substr(second + 1));
    const std::string expected = hmac_sha256(m_secret, token.substr(0, second));
    // The length is compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;

    const auto header_text = base64url_decode(token.substr(0, first));
    // In "aa.bbb.cc" the dots are at 2 and 6, so the payload is 6 - 2 - 1 = 3 characters from
    // index 3.
    const auto payload_text = base64url_decode(token.substr(first + 1, second - first - 1));
    if (!header_text || !payload_text)
        return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, for which is_object() is
    // false.
    const auto header = nlohmann::json::parse(*header_text, nullptr, false);
    const auto payload = nlohmann::json::parse(*payload_text, nullptr, false);
    if (!header.is_object() || header.value("alg", "") != "HS256" || !payload.is_object())
        return std::nullopt;
    const auto sub = payload.find("sub");
    const auto jti = payload.find("jti");
    const auto iat = payload.find("iat");
    const auto exp = payload.find("exp");
    // The types are checked here because get would throw on text where a number is due; a
    // fractional time such as 1.5 is refused too.
    if (sub == payload.end() || !sub->is_string() || jti == payload.end() || !jti->is_string() ||
        iat == payload.end() || !iat->is_number_integer() || exp == payload.end() ||
        !exp->is_number_integer())
        return std::nullopt;
    using std::chrono::seconds;
    using std::chrono::system_clock;
    return TokenClaims{sub->get<std::string>(), jti->get<std::string>(),
                       system_clock::time_point(seconds(iat->get<std::int64_t>())),
                       system_clock::time_point(seconds(exp->get<std::int64_t>()))};
}

} // namespace orvane::server
