/*
 * Reads and changes people, their settings and the tours they have seen, with one read or write
 * transaction per method. Single-user lookups go through find_where, which hides removed people,
 * and rows become UserRow values in read_user. Methods that need an existing user answer 404 from
 * inside the transaction, so the check and the change see the same data. Times come from the
 * injected clock, as ISO 8601 text.
 */
#include "storage/sql/sql_user_store.h"

#include "core/iso_time.h"
#include "core/random.h"
#include "core/roles.h"

namespace orvane::server::sql {

namespace {

// The order is a contract with read_user, which picks columns by position: a column added or moved
// here must move there too.
constexpr std::string_view k_user_columns =
    "id, company_id, email, full_name, role, avatar_file, chat_sound, chat_sound_volume, "
    "created_at";

// Positions 5 to 7 are read as optional because the photo and the chat sound settings may be
// unset; the others are read as plain text.
UserRow read_user(const Statement& row) {
    return UserRow{row.text(0),          row.text(1),          row.text(2),
                   row.text(3),          row.text(4),          row.optional_text(5),
                   row.optional_text(6), row.optional_real(7), row.text(8)};
}

// The condition is pasted into the SQL, so it must be fixed text with placeholders, and the values
// are bound in placeholder order. It follows an AND without brackets, so a condition with an OR at
// its top level would need its own, or it would let removed people through.
template <typename... Values>
std::optional<UserRow> find_where(Connection& connection, std::string_view condition,
                                  const Values&... values) {
    // Removed people keep their row for what they wrote, but are nobody's user any more.
    Statement row =
        connection.prepare("SELECT " + std::string(k_user_columns) +
                           " FROM users WHERE removed_at IS NULL AND " + std::string(condition));
    row.bind_all(values...);
    if (!row.step())
        return std::nullopt;
    return read_user(row);
}

// Ordering by rowid gives the order in which the tours were recorded, which complete_tour relies
// on for its answer.
std::vector<std::string> tours_of(Connection& connection, std::string_view user_id) {
    std::vector<std::string> tours;
    Statement rows =
        connection.prepare("SELECT tour_id FROM user_tours WHERE user_id = ? ORDER BY rowid");
    rows.bind_all(user_id);
    while (rows.step())
        tours.push_back(rows.text(0));
    return tours;
}

} // namespace

Outcome<std::optional<UserRow>> SqlUserStore::find(std::string_view user_id) {
    return m_database.read("find user", [&](Connection& connection) {
        return Outcome<std::optional<UserRow>>(find_where(connection, "id = ?", user_id));
    });
}

Outcome<std::optional<UserRow>> SqlUserStore::find_signed_in(std::string_view user_id,
                                                             std::string_view token_id) {
    return m_database.read("find signed-in user", [&](Connection& connection) {
        // User and revocation are checked by one statement. An unknown user, a removed one and a
        // revoked token all give the same empty result, so a caller cannot tell them apart.
        return Outcome<std::optional<UserRow>>(find_where(
            connection, "id = ?1 AND NOT EXISTS (SELECT 1 FROM revoked_tokens WHERE token_id = ?2)",
            user_id, token_id));
    });
}

Outcome<std::optional<UserRow>> SqlUserStore::find_by_email(std::string_view email) {
    return m_database.read("find user by email", [&](Connection& connection) {
        return Outcome<std::optional<UserRow>>(find_where(connection, "email = ?", email));
    });
}

Outcome<UserProfile> SqlUserStore::profile(std::string_view user_id) {
    return m_database.read("user profile", [&](Connection& connection) -> Outcome<UserProfile> {
        auto user = find_where(connection, "id = ?", user_id);
        if (!user)
            return refuse(404, "User not found.");
        UserProfile profile{*user, {}, {}, tours_of(connection, user_id)};

        Statement company = connection.prepare("SELECT name FROM companies WHERE id = ?");
        company.bind_all(user->company_id);
        // A missing company row is not an error here: the name just stays empty.
        if (company.step())
            profile.company_name = company.text(0);

        // A company's modules are listed when the role has every module (?2) or when
        // role_module_access grants that module to the role (?3) in the same company. A grant for
        // a module the company does not have adds nothing, as the list starts from
        // company_modules.
        Statement modules = connection.prepare(
            "SELECT m.module FROM company_modules m WHERE m.company_id = ?1 AND (?2 OR EXISTS ("
            " SELECT 1 FROM role_module_access a WHERE a.company_id = m.company_id"
            " AND a.role = ?3 AND a.module = m.module)) ORDER BY m.position");
        modules.bind_all(user->company_id, has_every_module(user->role), user->role);
        while (modules.step())
            profile.modules.push_back(modules.text(0));
        return profile;
    });
}

Outcome<std::vector<UserRow>> SqlUserStore::company_users(std::string_view company_id) {
    return m_database.read("company users", [&](Connection& connection) {
        std::vector<UserRow> users;
        // Lower-casing puts "anna" before "Bob", and the id settles equal names so that the order
        // is the same on each call.
        Statement rows =
            connection.prepare("SELECT " + std::string(k_user_columns) +
                               " FROM users WHERE company_id = ? AND removed_at IS NULL"
                               " ORDER BY lower(full_name), id");
        rows.bind_all(company_id);
        while (rows.step())
            users.push_back(read_user(rows));
        return Outcome<std::vector<UserRow>>(std::move(users));
    });
}

Outcome<UserRow> SqlUserStore::create(const NewUser& user) {
    return m_database.write("create user", [&](Connection& connection) -> Outcome<UserRow> {
        // Unlike find_where, this looks at removed people too, so their address stays taken. Check
        // and insert share one write transaction, so a parallel create cannot slip in between.
        Statement taken = connection.prepare("SELECT 1 FROM users WHERE email = ?");
        taken.bind_all(user.email);
        if (taken.step())
            return refuse(409, "Someone with that email address already exists.");
        // The row is built once and serves both the insert and the answer, so the id and creation
        // time returned are those stored. The photo and sound settings start unset.
        UserRow row{random_id("u_"), user.company_id, user.email,
                    user.full_name,  user.role,       std::nullopt,
                    std::nullopt,    std::nullopt,    to_iso8601(m_clock.now())};
        connection.execute("INSERT INTO users (id, company_id, email, full_name, role, created_at)"
                           " VALUES (?, ?, ?, ?, ?, ?)",
                           row.id, row.company_id, row.email, row.full_name, row.role,
                           row.created_at);
        return row;
    });
}

Outcome<std::optional<std::string>>
SqlUserStore::set_avatar(std::string_view user_id, std::optional<std::string> avatar_file) {
    return m_database.write("set avatar",
                            [&](Connection& connection) -> Outcome<std::optional<std::string>> {
                                // Read before the update, because the old file name is part of
                                // this row and would be lost afterwards. An empty avatar_file
                                // clears the photo.
                                auto user = find_where(connection, "id = ?", user_id);
                                if (!user)
                                    return refuse(404, "User not found.");
                                connection.execute("UPDATE users SET avatar_file = ? WHERE id = ?",
                                                   avatar_file, user_id);
                                return user->avatar_file;
                            });
}

Outcome<void> SqlUserStore::set_full_name(std::string_view user_id, std::string_view full_name) {
    return m_database.write("set full name", [&](Connection& connection) -> Outcome<void> {
        connection.execute("UPDATE users SET full_name = ? WHERE id = ?", full_name, user_id);
        // No changed row means no such id, which saves a separate lookup.
        if (connection.changes() == 0)
            return refuse(404, "User not found.");
        return {};
    });
}

Outcome<void> SqlUserStore::set_chat_sound(std::string_view user_id, std::string_view sound,
                                           double volume) {
    return m_database.write("set chat sound", [&](Connection& connection) -> Outcome<void> {
        connection.execute("UPDATE users SET chat_sound = ?, chat_sound_volume = ? WHERE id = ?",
                           sound, volume, user_id);
        if (connection.changes() == 0)
            return refuse(404, "User not found.");
        return {};
    });
}

Outcome<std::vector<std::string>> SqlUserStore::complete_tour(std::string_view user_id,
                                                              std::string_view tour_id) {
    return m_database.write(
        "complete tour", [&](Connection& connection) -> Outcome<std::vector<std::string>> {
            if (!find_where(connection, "id = ?", user_id))
                return refuse(404, "User not found.");
            // Repeating a tour changes nothing: the first row stays, with its time and its place
            // in the order. The list below is read in the same transaction, so it includes a tour
            // just added.
            connection.execute("INSERT INTO user_tours (user_id, tour_id, seen_at)"
                               " VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                               user_id, tour_id, to_iso8601(m_clock.now()));
            return tours_of(connection, user_id);
        });
}

} // namespace orvane::server::sql
