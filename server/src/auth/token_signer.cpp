/*
 * Makes and checks session tokens of the form header.payload.signature, each part in base64url.
 * Signing computes the HMAC over the encoded first two parts, and verifying recomputes it over the
 * same stretch of the received text, so JSON is never serialised again to compare it. The payload
 * is parsed only after the signature has matched. Times travel as whole seconds, so a signed and
 * verified time point loses its fraction.
 */
#include "auth/token_signer.h"

#include "core/base64url.h"
#include "core/hmac.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace orvane::server {

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

std::int64_t epoch_seconds(system_clock::time_point time) {
    return std::chrono::duration_cast<seconds>(time.time_since_epoch()).count();
}

// A claim in seconds since the epoch, when the clock can hold it: the clock counts finer
// than seconds, so far-off values would overflow on the way in.
std::optional<system_clock::time_point> claim_time(const nlohmann::json& claim) {
    // Where the clock counts nanoseconds in 64 bits this is 9223372036 seconds.
    constexpr std::int64_t k_latest =
        std::chrono::duration_cast<seconds>(system_clock::duration::max()).count();
    // The parser keeps non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this case comes first: read as signed, a value above the int64 range would turn
    // negative and could pass the range check below.
    if (claim.is_number_unsigned()) {
        const auto value = claim.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(k_latest))
            return std::nullopt;
        return system_clock::time_point(seconds(static_cast<std::int64_t>(value)));
    }
    // Fractions, exponents such as 1e9, strings and null are all refused here.
    if (!claim.is_number_integer())
        return std::nullopt;
    const auto value = claim.get<std::int64_t>();
    if (value > k_latest || value < -k_latest)
        return std::nullopt;
    return system_clock::time_point(seconds(value));
}

// A string member of a JSON object; nothing when absent or of another type.
std::optional<std::string> string_member(const nlohmann::json& object, std::string_view name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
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
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    // Exactly two dots are accepted: "a.b" and "a.b.c.d" both fail.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return std::nullopt;

    const auto signature = base64url_decode(token.substr(second + 1));
    const std::string expected = hmac_sha256(m_secret, token.substr(0, second));
    // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. It takes the same time wherever the bytes differ, so timing doesn't show how much of
    // a guess was right.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;

    const auto header_text = base64url_decode(token.substr(0, first));
    // For "aa.bbb.cc" the dots are at 2 and 6, so this takes 6 - 2 - 1 = 3 characters from
    // position 3.
    const auto payload_text = base64url_decode(token.substr(first + 1, second - first - 1));
    if (!header_text || !payload_text)
        return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which the is_object test then
    // refuses.
    const auto header = nlohmann::json::parse(*header_text, nullptr, false);
    const auto payload = nlohmann::json::parse(*payload_text, nullptr, false);
    if (!header.is_object() || !payload.is_object() || string_member(header, "alg") != "HS256")
        return std::nullopt;
    auto sub = string_member(payload, "sub");
    auto jti = string_member(payload, "jti");
    const auto iat = payload.find("iat");
    const auto exp = payload.find("exp");
    if (!sub || !jti || iat == payload.end() || exp == payload.end())
        return std::nullopt;
    const auto issued_at = claim_time(*iat);
    const auto expires_at = claim_time(*exp);
    if (!issued_at || !expires_at)
        return std::nullopt;
    return TokenClaims{std::move(*sub), std::move(*jti), *issued_at, *expires_at};
}

} // namespace orvane::server
