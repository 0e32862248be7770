/*
 * Signs people in with mailed one-time codes, then issues and revokes their tokens. request_code
 * mails the plain code but stores only a keyed hash, under the address and client; verify hashes
 * what was typed, lets the session store check and spend it, and turns the address into a user id
 * and a token. Addresses with neither member nor invitation go through m_unsent_codes instead. In
 * both calls the rate limits come before any store is asked.
 */
#include "auth/sign_in.h"

#include "auth/mailer.h"
#include "auth/token_signer.h"
#include "core/email.h"
#include "core/hmac.h"
#include "core/random.h"
#include "storage/company_admin_store.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

namespace orvane::server {

namespace {

// Shared by the three limiters. With 5 requests allowed, a sixth for the same address and client
// is refused until the oldest counted one is ten minutes old.
constexpr std::chrono::minutes k_rate_window{10};
// Per address and requester: a stranger spends only their own allowance for someone's
// address, never that person's.
constexpr std::size_t k_requests_per_address_and_client = 5;
// Caps one client across all addresses, so moving on to another address does not escape the limit
// above.
constexpr std::size_t k_requests_per_client = 30;
constexpr std::size_t k_verifications_per_client = 60;

constexpr const char* k_invalid_email = "Enter a valid email address.";
constexpr const char* k_too_many = "Too many attempts. Please wait a few minutes and try again.";
// Also the answer when no code is pending or no member is found, so the reply does not tell these
// cases apart.
constexpr const char* k_wrong_code = "That code is incorrect. Check it and try again.";
constexpr const char* k_expired_code = "That code has expired. Request a new one.";
constexpr const char* k_used_up_code = "Too many incorrect codes. Request a new one.";

// True for empty text as well; verify checks the length first.
bool is_digits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The newline keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share one
// allowance.
std::string address_and_client(std::string_view email, std::string_view client) {
    return std::string(email) + '\n' + std::string(client);
}

} // namespace

SignIn::SignIn(UserStore& users, SessionStore& sessions, InviteStore& invites,
               LiveConnections& live, Mailer& mailer, const TokenSigner& signer,
               std::string code_key, const Clock& clock)
    : m_users(users), m_sessions(sessions), m_invites(invites), m_live(live), m_mailer(mailer),
      m_signer(signer), m_code_key(std::move(code_key)), m_clock(clock),
      m_requests_per_address_and_client(k_requests_per_address_and_client, k_rate_window, clock),
      m_requests_per_client(k_requests_per_client, k_rate_window, clock),
      m_verifications_per_client(k_verifications_per_client, k_rate_window, clock) {}

// Six digits give only a million codes, so a plain hash could be reversed by trying them all; the
// key prevents that. The prefix sets these inputs apart from others signed with the same secret.
std::string SignIn::code_hash(std::string_view email, std::string_view code) const {
    return to_hex(
        hmac_sha256(m_code_key, "sign-in code:" + std::string(email) + ":" + std::string(code)));
}

Outcome<void> SignIn::request_code(std::string_view email_text, std::string_view client) {
    const auto email = normalize_email(email_text);
    if (!email)
        return refuse(400, k_invalid_email);
    // The client's total is asked first: a request refused there is not counted for the address,
    // but one refused for the address has already used one of the client's 30.
    if (!m_requests_per_client.allow(client) ||
        !m_requests_per_address_and_client.allow(address_and_client(*email, client)))
        return refuse(429, k_too_many);

    ORVANE_TRY(user, m_users.find_by_email(*email));
    // Starts as a successful false, so a known user skips the invitation lookup and still passes
    // the error check below.
    auto invited = Outcome<bool>(false);
    if (!*user)
        invited = m_invites.has_valid_invite(*email, m_clock.now());
    if (!invited)
        return invited.error();
    const auto now = m_clock.now();
    if (!*user && !*invited) {
        // Registered with the lifetime of a real code, for verify to try later under the same
        // attempt limit.
        m_unsent_codes.issue(*email, client, now + k_code_lifetime, now);
        return {};
    }
    const std::string code = random_digits(k_code_digits);
    // Saved before mailing, so a code that arrives can already be verified and a failed save sends
    // nothing.
    ORVANE_TRY(saved,
               m_sessions.save_code(*email, client,
                                    StoredCode{code_hash(*email, code), now + k_code_lifetime}));
    const std::string greeting = *user ? "Hi " + (*user)->full_name + "," : "Hi,";
    return m_mailer.send(MailMessage{
        *email, "Your Orvane sign-in code: " + code,
        greeting + "\n\nYour sign-in code is " + code +
            ". It expires in 10 minutes.\n\nIf you did not ask for it, you can ignore this mail.",
        code});
}

Outcome<std::string> SignIn::verify(std::string_view email_text, std::string_view code,
                                    std::string_view client) {
    const auto email = normalize_email(email_text);
    if (!email)
        return refuse(400, k_invalid_email);
    if (!m_verifications_per_client.allow(client))
        return refuse(429, k_too_many);
    // A malformed code never reaches the store, so it costs none of the code's 5 attempts, though
    // it does count towards the client's 60.
    if (code.size() != k_code_digits || !is_digits(code))
        return refuse(400, k_wrong_code);

    const auto now = m_clock.now();
    ORVANE_TRY(check,
               m_sessions.use_code(*email, client, code_hash(*email, code), now, k_code_attempts));
    // The store knows nothing of codes that were never sent, so those are tried here.
    if (*check == CodeCheck::Missing)
        *check = m_unsent_codes.attempt(*email, client, now, k_code_attempts);
    switch (*check) {
    case CodeCheck::Missing:
    case CodeCheck::Wrong:
        return refuse(400, k_wrong_code);
    case CodeCheck::Expired:
        return refuse(400, k_expired_code);
    case CodeCheck::UsedUp:
        return refuse(429, k_used_up_code);
    case CodeCheck::Accepted:
        break;
    }
    ORVANE_TRY(user_id, member_id(*email));
    // The code is already spent by now; this is reached, for instance, when the invitation lapsed
    // after the mail went out.
    if (!*user_id)
        return refuse(400, k_wrong_code);
    return issue_token(**user_id);
}

Outcome<std::optional<std::string>> SignIn::member_id(std::string_view email) {
    ORVANE_TRY(user, m_users.find_by_email(email));
    if (*user)
        return std::optional<std::string>((*user)->id);
    // Only an address without a member accepts an invitation, so signing in again does not join
    // twice.
    return m_invites.accept_invite(email, m_clock.now());
}

std::string SignIn::issue_token(std::string_view user_id) {
    // One clock reading serves both times, so a token lasts exactly 24 * 7 = 168 hours. The fresh
    // id lets sign_out revoke this token alone.
    const auto now = m_clock.now();
    return m_signer.sign(
        TokenClaims{std::string(user_id), random_id("t_"), now, now + k_token_lifetime});
}

Outcome<void> SignIn::sign_out(const SessionUser& user) {
    // Revoking comes first: if it fails, the live connections stay open and the caller can try
    // again. The expiry goes along so that the entry can be purged once the token has run out
    // anyway.
    auto revoked = m_sessions.revoke_token(user.token_id, user.token_expires_at);
    if (!revoked)
        return revoked;
    m_live.end_token(user.token_id);
    return {};
}

} // namespace orvane::server
