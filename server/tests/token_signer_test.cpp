/*
 * Checks token signing and verification, base64url coding and e-mail normalisation. The token
 * tests start from fixed claims, so the expected times are plain numbers. They reach a bad token
 * by two routes: changing the text of one the signer made, or signing odd JSON by hand with the
 * right secret, so that the signature matches and the refusal has to come from the checks on the
 * members.
 */
#include "auth/sign_in.h"
#include "auth/token_signer.h"
#include "core/base64url.h"
#include "core/email.h"
#include "core/hmac.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orvane::server {
namespace {

using namespace std::chrono_literals;

TokenClaims sample_claims() {
    // A fixed whole second makes the results repeatable: issued at 1'800'000'000, and one hour
    // (3600 s) later expires at 1'800'003'600.
    const auto issued = std::chrono::system_clock::time_point(1'800'000'000s);
    return {"u_1", "t_1", issued, issued + 1h};
}

TEST(TokenSigner, SignsAndVerifiesHs256WithTheClaimsTheClientReads) {
    const TokenSigner signer(std::string(64, 'k'));
    const std::string token = signer.sign(sample_claims());
    // The payload lies between the first and last dot. For "h.p.s" they are at 1 and 3, so this
    // takes 3 - 1 - 1 = 1 character from index 2, "p".
    const auto payload_text =
        base64url_decode(token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1));
    ASSERT_TRUE(payload_text);
    const auto payload = nlohmann::json::parse(*payload_text);
    EXPECT_EQ(payload.at("iat"), 1'800'000'000);
    EXPECT_EQ(payload.at("exp"), 1'800'003'600);
    EXPECT_EQ(payload.at("sub"), "u_1");
    EXPECT_EQ(payload.at("jti"), "t_1");

    const auto claims = signer.verify(token);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->user_id, "u_1");
    EXPECT_EQ(claims->expires_at, sample_claims().expires_at);
}

TEST(TokenSigner, RefusesAnythingItDidNotSign) {
    const TokenSigner signer(std::string(64, 'k'));
    const std::string token = signer.sign(sample_claims());
    const std::string header = token.substr(0, token.find('.'));
    const std::string rest = token.substr(token.find('.'));
    std::string flipped = token;
    // The last character is left alone on purpose. A 32-byte signature is 256 bits, or 42 full
    // characters plus 4 bits, so the 43rd has two spare bits and changing it might decode to the
    // same bytes. The one before it carries six real bits.
    flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == 'A' ? 'B' : 'A';
    const std::string forged_payload =
        header + "." + base64url_encode(R"({"sub":"u_2","jti":"t","iat":1,"exp":9999999999})") +
        token.substr(token.rfind('.'));

    for (const std::string& bad :
         {std::string(), std::string("a.b"), std::string("a.b.c.d"), token + ".", "." + token,
          flipped, forged_payload, base64url_encode(R"({"alg":"none"})") + rest,
          TokenSigner(std::string(64, 'j')).sign(sample_claims()),
          token.substr(0, token.rfind('.') + 1)})
        EXPECT_FALSE(signer.verify(bad)) << bad;
}

// A token with this exact header and payload, signed with `secret` as the service signs.
std::string signed_as_is(const std::string& secret, std::string_view header,
                         std::string_view payload) {
    const std::string input = base64url_encode(header) + "." + base64url_encode(payload);
    return input + "." + base64url_encode(hmac_sha256(secret, input));
}

TEST(TokenSigner, RefusesSignedTokensWhoseMembersAreOfTheWrongKindOrOutOfRange) {
    const std::string secret(64, 'k');
    const TokenSigner signer(secret);
    const std::string header = R"({"alg":"HS256","typ":"JWT"})";
    const std::string claims = R"("sub":"u_1","jti":"t_1")";
    struct Case {
        const char* label;
        std::string header;
        std::string payload;
    };
    // Each payload breaks one rule. The largest integer, 2^64 - 1, would become -1 if it were
    // converted to a signed 64-bit number before its range was checked.
    const Case cases[] = {
        {"alg a number", R"({"alg":5})", "{" + claims + R"(,"iat":1,"exp":2})"},
        {"alg a list", R"({"alg":["HS256"]})", "{" + claims + R"(,"iat":1,"exp":2})"},
        {"alg null", R"({"alg":null})", "{" + claims + R"(,"iat":1,"exp":2})"},
        {"no alg", R"({"typ":"JWT"})", "{" + claims + R"(,"iat":1,"exp":2})"},
        {"header a list", R"(["HS256"])", "{" + claims + R"(,"iat":1,"exp":2})"},
        {"sub a number", header, R"({"sub":1,"jti":"t_1","iat":1,"exp":2})"},
        {"jti an object", header, R"({"sub":"u_1","jti":{},"iat":1,"exp":2})"},
        {"iat past the clock", header, "{" + claims + R"(,"iat":9300000000,"exp":2})"},
        {"exp past the clock", header, "{" + claims + R"(,"iat":1,"exp":9300000000})"},
        {"exp before the clock", header, "{" + claims + R"(,"iat":1,"exp":-9300000000})"},
        {"exp the largest integer", header,
         "{" + claims + R"(,"iat":1,"exp":18446744073709551615})"},
        {"exp a fraction", header, "{" + claims + R"(,"iat":1,"exp":2.5})"},
        {"exp a string", header, "{" + claims + R"(,"iat":1,"exp":"2"})"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(signer.verify(signed_as_is(secret, c.header, c.payload))) << c.label;

    // With a clock that counts 64-bit nanoseconds, 9'200'000'000 s is 9.2e18, just under the limit
    // of about 9.223e18, while the 9'300'000'000 refused above would overflow.
    const auto sane =
        signer.verify(signed_as_is(secret, header, "{" + claims + R"(,"iat":1,"exp":9200000000})"));
    ASSERT_TRUE(sane) << "the latest time the clock holds is still a time";
    EXPECT_EQ(sane->expires_at.time_since_epoch(), std::chrono::seconds(9'200'000'000));
}

TEST(Base64url, RoundTripsAndRejectsOtherAlphabets) {
    for (const std::string bytes : {"", "f", "fo", "foo", "foob", "\xff\xfe\x00\x01"})
        EXPECT_EQ(base64url_decode(base64url_encode(bytes)), bytes);
    // The bits of FB FF split into 62, 63 and a zero-padded 60, which are "-", "_" and "8". The
    // standard alphabet writes the same bits as "+/8", refused below; a lone "a" has six bits, too
    // few for a byte.
    EXPECT_EQ(base64url_encode("\xfb\xff"), "-_8");
    EXPECT_EQ(base64url_decode("-_8="), std::string("\xfb\xff"));
    EXPECT_FALSE(base64url_decode("+/8"));
    EXPECT_FALSE(base64url_decode("a"));
    EXPECT_FALSE(base64url_decode("ab$d"));
}

TEST(NormalizeEmail, TrimsLowersAndRefusesWhatIsNotAnAddress) {
    EXPECT_EQ(normalize_email("  Priya@Example.TEST \n"), "priya@example.test");
    for (const char* bad :
         {"", "   ", "priya", "@x", "x@", "a@b@c", "a b@c", "a@b\r\nBcc: x@y", "<a@b>", "a@b,c@d"})
        EXPECT_FALSE(normalize_email(bad)) << bad;
    // The shape is valid, but 250 + 5 = 255 characters is too long.
    EXPECT_FALSE(normalize_email(std::string(250, 'a') + "@b.cd"));
}

} // namespace
} // namespace orvane::server
