/*
 * Keeps one-time sign-in codes and revoked tokens in SQL tables, each operation inside a single
 * write transaction. A code is stored per address and requester, as a hash with an expiry and an
 * attempt count: save_code starts the count at zero, use_code raises it, judges the attempt and
 * deletes the row once the code is finished. purge_expired drops the rows of both tables whose
 * time has passed.
 */
#include "storage/sql/sql_session_store.h"

#include <openssl/crypto.h>

namespace orvane::server::sql {

namespace {

// Cuts off the fraction of a second, so stored times and the times they are compared with are
// whole numbers.
std::int64_t seconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// The sizes must match first, because CRYPTO_memcmp reads the same length from both sides; its
// running time does not depend on where the bytes differ.
bool same_hash(std::string_view stored, std::string_view given) {
    return stored.size() == given.size() &&
           CRYPTO_memcmp(stored.data(), given.data(), stored.size()) == 0;
}

} // namespace

Outcome<void> SqlSessionStore::save_code(std::string_view email, std::string_view requester,
                                         const StoredCode& code) {
    return m_database.write("save sign-in code", [&](Connection& connection) {
        // A repeated request overwrites the code of the same address and requester and gives it a
        // fresh set of attempts.
        connection.execute(
            "INSERT INTO otp_codes (email, requester, code_hash, expires_at, attempts)"
            " VALUES (?, ?, ?, ?, 0) ON CONFLICT (email, requester) DO UPDATE SET"
            " code_hash = excluded.code_hash, expires_at = excluded.expires_at, attempts = 0",
            email, requester, code.code_hash, seconds(code.expires_at));
        return Outcome<void>();
    });
}

Outcome<CodeCheck> SqlSessionStore::use_code(std::string_view email, std::string_view requester,
                                             std::string_view code_hash,
                                             std::chrono::system_clock::time_point now,
                                             int allowed) {
    // One write transaction: a parallel attempt waits for this one and then finds the code
    // counted, or gone.
    return m_database.write("use sign-in code", [&](Connection& connection) {
        // The attempt is counted before the code is looked at, so the number read below includes
        // this one. With no such row the update changes nothing and the select reports Missing.
        connection.execute(
            "UPDATE otp_codes SET attempts = attempts + 1 WHERE email = ? AND requester = ?", email,
            requester);
        std::string stored_hash;
        std::int64_t expires_at = 0;
        std::int64_t attempts = 0;
        {
            Statement row = connection.prepare("SELECT code_hash, expires_at, attempts FROM"
                                               " otp_codes WHERE email = ? AND requester = ?");
            row.bind_all(email, requester);
            if (!row.step())
                return Outcome<CodeCheck>(CodeCheck::Missing);
            stored_hash = row.text(0);
            expires_at = row.integer(1);
            attempts = row.integer(2);
        }
        CodeCheck check = CodeCheck::Accepted;
        // With 5 allowed, the fifth attempt reads 5 and is still judged; the sixth reads 6 and is
        // UsedUp, even with the right code. A wrong code returns early and keeps its row for
        // another try.
        if (attempts > allowed)
            check = CodeCheck::UsedUp;
        else if (seconds(now) >= expires_at)
            check = CodeCheck::Expired;
        else if (!same_hash(stored_hash, code_hash))
            return Outcome<CodeCheck>(CodeCheck::Wrong);
        // Accepted, Expired and UsedUp all end the code, so a later attempt finds it Missing.
        connection.execute("DELETE FROM otp_codes WHERE email = ? AND requester = ?", email,
                           requester);
        return Outcome<CodeCheck>(check);
    });
}

Outcome<void> SqlSessionStore::revoke_token(std::string_view token_id,
                                            std::chrono::system_clock::time_point expires_at) {
    return m_database.write("revoke token", [&](Connection& connection) {
        connection.execute("INSERT INTO revoked_tokens (token_id, expires_at) VALUES (?, ?) ON "
                           "CONFLICT DO NOTHING",
                           token_id, seconds(expires_at));
        return Outcome<void>();
    });
}

Outcome<std::size_t> SqlSessionStore::purge_expired(std::chrono::system_clock::time_point now) {
    return m_database.write("purge sessions", [&](Connection& connection) {
        connection.execute("DELETE FROM otp_codes WHERE expires_at <= ?", seconds(now));
        std::size_t dropped = static_cast<std::size_t>(connection.changes());
        // Strictly earlier, unlike the codes above: a token expiring at 100.9 s is stored as 100,
        // and its revocation must last through that second.
        connection.execute("DELETE FROM revoked_tokens WHERE expires_at < ?", seconds(now));
        dropped += static_cast<std::size_t>(connection.changes());
        return Outcome<std::size_t>(dropped);
    });
}

} // namespace orvane::server::sql
