/*
 * Stores sign-in codes, one per email address, and the ids of revoked tokens, both with an expiry
 * in whole seconds since the epoch. save_code starts a fresh count of attempts, take_attempt
 * raises it and returns the code for the caller to judge, and delete_code removes it.
 * purge_expired clears out rows of both kinds once their time has passed.
 */
#include "storage/sql/sql_session_store.h"

namespace orvane::server::sql {

namespace {

// Fractions of a second are cut off, so 100.7 seconds is stored as 100.
std::int64_t seconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::chrono::system_clock::time_point from_seconds(std::int64_t value) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(value));
}

} // namespace

// A second code for the same address replaces the first and sets attempts back to 0, so the older
// code stops working.
Outcome<void> SqlSessionStore::save_code(std::string_view email, const StoredCode& code) {
    return m_database.write("save sign-in code", [&](Connection& connection) {
        connection.execute("INSERT INTO otp_codes (email, code_hash, expires_at, attempts)"
                           " VALUES (?, ?, ?, 0) ON CONFLICT (email) DO UPDATE SET"
                           " code_hash = excluded.code_hash, expires_at = excluded.expires_at,"
                           " attempts = 0",
                           email, code.code_hash, seconds(code.expires_at));
        return Outcome<void>();
    });
}

// Counts first and reads afterwards, so the returned attempts include the current one: after
// save_code the first call gives 1. With no code stored the UPDATE changes nothing and the result
// is empty. Expiry and attempt limits are left to the caller.
Outcome<std::optional<StoredCode>> SqlSessionStore::take_attempt(std::string_view email) {
    return m_database.write("count sign-in attempt", [&](Connection& connection) {
        connection.execute("UPDATE otp_codes SET attempts = attempts + 1 WHERE email = ?", email);
        Statement row = connection.prepare(
            "SELECT code_hash, expires_at, attempts FROM otp_codes WHERE email = ?");
        row.bind_all(email);
        if (!row.step())
            return Outcome<std::optional<StoredCode>>(std::nullopt);
        return Outcome<std::optional<StoredCode>>(StoredCode{
            row.text(0), from_seconds(row.integer(1)), static_cast<int>(row.integer(2))});
    });
}

Outcome<void> SqlSessionStore::delete_code(std::string_view email) {
    return m_database.write("delete sign-in code", [&](Connection& connection) {
        connection.execute("DELETE FROM otp_codes WHERE email = ?", email);
        return Outcome<void>();
    });
}

Outcome<void> SqlSessionStore::revoke_token(std::string_view token_id,
                                            std::chrono::system_clock::time_point expires_at) {
    return m_database.write("revoke token", [&](Connection& connection) {
        // Revoking the same token again keeps the first row and its expiry.
        connection.execute("INSERT INTO revoked_tokens (token_id, expires_at) VALUES (?, ?) ON "
                           "CONFLICT DO NOTHING",
                           token_id, seconds(expires_at));
        return Outcome<void>();
    });
}

Outcome<void> SqlSessionStore::purge_expired(std::chrono::system_clock::time_point now) {
    return m_database.write("purge sessions", [&](Connection& connection) {
        // The comparison is strict: with now at 100, a row expiring at 99 goes and one at 100
        // stays for a later purge. SqlUserStore::find_signed_in looks for the revoked row, so its
        // expiry must not come before the token's own.
        connection.execute("DELETE FROM otp_codes WHERE expires_at < ?", seconds(now));
        connection.execute("DELETE FROM revoked_tokens WHERE expires_at < ?", seconds(now));
        return Outcome<void>();
    });
}

} // namespace orvane::server::sql
