// Feeds tokens to the verifier: with an odd first byte, arbitrary header and payload text
// (split at the first newline) signed with the test secret, so the checks behind the
// signature are reached; otherwise the bytes as they are. Whatever it accepts must sign
// again to a token that verifies to the same claims.
#include "auth/token_signer.h"
#include "support/demo_service.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orvane::server;

namespace {

constexpr std::string_view k_secret = "fuzz-secret";

bool same(const TokenClaims& a, const TokenClaims& b) {
    return a.user_id == b.user_id && a.token_id == b.token_id && a.issued_at == b.issued_at &&
           a.expires_at == b.expires_at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string token(text);
    if (data[0] % 2 == 1) {
        const std::size_t newline = text.find('\n');
        token = newline == std::string_view::npos
                    ? fuzzing::sign_token_text(k_secret, text, "")
                    : fuzzing::sign_token_text(k_secret, text.substr(0, newline),
                                               text.substr(newline + 1));
    }
    const TokenSigner signer{std::string(k_secret)};
    const auto claims = signer.verify(token);
    if (!claims)
        return 0;
    const auto again = signer.verify(signer.sign(*claims));
    if (!again || !same(*again, *claims))
        std::abort();
    return 0;
}
