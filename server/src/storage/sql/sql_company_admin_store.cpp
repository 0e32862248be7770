#include "storage/sql/sql_company_admin_store.h"

#include "core/iso_time.h"
#include "core/random.h"
#include "core/roles.h"

namespace orvane::server::sql {
namespace {

constexpr std::string_view k_member_columns =
    "SELECT id, company_id, email, full_name, role, created_at, scheduled_removal_at FROM users ";

constexpr std::string_view k_invite_columns =
    "SELECT id, company_id, email, role, invited_by, created_at, expires_at, full_name"
    " FROM company_invites ";

std::int64_t millis(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

TimePoint from_millis(std::int64_t millis) {
    return TimePoint(std::chrono::milliseconds(millis));
}

std::string sql(std::string_view columns, std::string_view rest) {
    return std::string(columns) + std::string(rest);
}

MemberRow read_member(const Statement& row) {
    std::optional<TimePoint> removal_at;
    if (auto text = row.optional_text(6))
        removal_at = parse_iso8601(*text);
    return MemberRow{row.text(0), row.text(1), row.text(2), row.text(3),
                     row.text(4), row.text(5), removal_at};
}

InviteRow read_invite(const Statement& row) {
    return InviteRow{row.text(0),
                     row.text(1),
                     row.text(2),
                     row.text(3),
                     row.optional_text(4).value_or(""),
                     from_millis(row.integer(5)),
                     from_millis(row.integer(6)),
                     row.optional_text(7)};
}

class SqlCompanyAdminTransaction final : public CompanyAdminTransaction {
  public:
    explicit SqlCompanyAdminTransaction(Connection& db) : m_db(db) {}

    std::optional<MemberRow> member(std::string_view user_id) override {
        Statement row = m_db.prepare(sql(k_member_columns, "WHERE id = ? AND removed_at IS NULL"));
        row.bind_all(user_id);
        if (!row.step())
            return std::nullopt;
        return read_member(row);
    }

    std::vector<MemberRow> members(std::string_view company_id) override {
        Statement rows =
            m_db.prepare(sql(k_member_columns, "WHERE company_id = ? AND removed_at IS NULL"
                                               " ORDER BY lower(full_name), id"));
        rows.bind_all(company_id);
        std::vector<MemberRow> members;
        while (rows.step())
            members.push_back(read_member(rows));
        return members;
    }

    int staying_admins(std::string_view company_id, std::string_view except_user) override {
        Statement row =
            m_db.prepare("SELECT COUNT(*) FROM users WHERE company_id = ? AND role = ? AND id <> ?"
                         " AND removed_at IS NULL AND scheduled_removal_at IS NULL");
        row.bind_all(company_id, k_company_admin, except_user);
        row.step();
        return static_cast<int>(row.integer(0));
    }

    void set_role(std::string_view user_id, std::string_view role) override {
        m_db.execute("UPDATE users SET role = ? WHERE id = ?", role, user_id);
    }

    void set_scheduled_removal(std::string_view user_id,
                               std::optional<TimePoint> removal_at) override {
        std::optional<std::string> text;
        if (removal_at)
            text = to_iso8601(*removal_at);
        m_db.execute("UPDATE users SET scheduled_removal_at = ? WHERE id = ?", text, user_id);
    }

    std::vector<LeftGroup> remove(std::string_view user_id, TimePoint now) override {
        m_db.execute("UPDATE users SET removed_at = ?, scheduled_removal_at = NULL WHERE id = ?",
                     to_iso8601(now), user_id);
        std::vector<LeftGroup> left;
        Statement groups = m_db.prepare(
            "SELECT m.channel_id FROM chat_members m JOIN chat_channels c ON c.id = m.channel_id"
            " WHERE m.user_id = ? AND c.type = 'GROUP' ORDER BY m.seq");
        groups.bind_all(user_id);
        while (groups.step())
            left.push_back({groups.text(0), {}});
        // Groups the person alone ran pass to the member who joined first.
        m_db.execute("UPDATE chat_members SET is_admin = 1 WHERE seq IN ("
                     " SELECT MIN(o.seq) FROM chat_members o"
                     " JOIN chat_members r ON r.channel_id = o.channel_id AND r.user_id = ?1"
                     " AND r.is_admin = 1 WHERE o.user_id <> ?1 AND NOT EXISTS ("
                     "  SELECT 1 FROM chat_members a WHERE a.channel_id = o.channel_id"
                     "  AND a.is_admin = 1 AND a.user_id <> ?1) GROUP BY o.channel_id)",
                     user_id);
        m_db.execute("DELETE FROM chat_members WHERE user_id = ?1 AND channel_id IN"
                     " (SELECT id FROM chat_channels WHERE type = 'GROUP')",
                     user_id);
        // Should they come back, starting a direct conversation with them opens a new one.
        m_db.execute("DELETE FROM chat_direct_pairs WHERE user_a = ?1 OR user_b = ?1", user_id);
        for (LeftGroup& group : left) {
            Statement members = m_db.prepare(
                "SELECT m.user_id FROM chat_members m JOIN chat_channels c ON c.id = m.channel_id"
                " JOIN users u ON u.id = m.user_id AND u.company_id = c.company_id"
                " AND u.removed_at IS NULL WHERE m.channel_id = ? ORDER BY m.seq");
            members.bind_all(group.channel_id);
            while (members.step())
                group.member_ids.push_back(members.text(0));
        }
        return left;
    }

    std::vector<MemberRow> due_removals(TimePoint now) override {
        // Written by to_iso8601 only, so the texts order as the times do.
        Statement rows = m_db.prepare(sql(k_member_columns,
                                          "WHERE scheduled_removal_at IS NOT NULL"
                                          " AND scheduled_removal_at <= ? AND removed_at IS NULL"
                                          " ORDER BY scheduled_removal_at"));
        rows.bind_all(to_iso8601(now));
        std::vector<MemberRow> due;
        while (rows.step())
            due.push_back(read_member(rows));
        return due;
    }

    std::optional<TimePoint> next_scheduled_removal() override {
        Statement row =
            m_db.prepare("SELECT MIN(scheduled_removal_at) FROM users"
                         " WHERE scheduled_removal_at IS NOT NULL AND removed_at IS NULL");
        if (!row.step())
            return std::nullopt;
        auto text = row.optional_text(0);
        return text ? parse_iso8601(*text) : std::nullopt;
    }

    std::optional<std::string> company_of_email(std::string_view email) override {
        Statement row =
            m_db.prepare("SELECT company_id FROM users WHERE email = ? AND removed_at IS NULL");
        row.bind_all(email);
        if (!row.step())
            return std::nullopt;
        return row.text(0);
    }

    std::vector<InviteRow> invites(std::string_view company_id) override {
        Statement rows = m_db.prepare(
            sql(k_invite_columns, "WHERE company_id = ? ORDER BY created_at DESC, id"));
        rows.bind_all(company_id);
        std::vector<InviteRow> invites;
        while (rows.step())
            invites.push_back(read_invite(rows));
        return invites;
    }

    std::optional<InviteRow> invite(std::string_view invite_id) override {
        Statement row = m_db.prepare(sql(k_invite_columns, "WHERE id = ?"));
        row.bind_all(invite_id);
        if (!row.step())
            return std::nullopt;
        return read_invite(row);
    }

    std::optional<InviteRow> invite_for(std::string_view company_id,
                                        std::string_view email) override {
        Statement row = m_db.prepare(
            sql(k_invite_columns,
                "WHERE company_id = ? AND email = ? ORDER BY created_at DESC LIMIT 1"));
        row.bind_all(company_id, email);
        if (!row.step())
            return std::nullopt;
        return read_invite(row);
    }

    bool invited_elsewhere(std::string_view company_id, std::string_view email,
                           TimePoint now) override {
        Statement row = m_db.prepare("SELECT 1 FROM company_invites"
                                     " WHERE email = ? AND company_id <> ? AND expires_at > ?");
        row.bind_all(email, company_id, millis(now));
        return row.step();
    }

    void insert_invite(const InviteRow& invite) override {
        m_db.execute("INSERT INTO company_invites"
                     " (id, company_id, email, role, invited_by, created_at, expires_at,"
                     " full_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     invite.id, invite.company_id, invite.email, invite.role, invite.invited_by,
                     millis(invite.created_at), millis(invite.expires_at), invite.full_name);
    }

    void delete_invite(std::string_view invite_id) override {
        m_db.execute("DELETE FROM company_invites WHERE id = ?", invite_id);
    }

    std::string company_name(std::string_view company_id) override {
        Statement row = m_db.prepare("SELECT name FROM companies WHERE id = ?");
        row.bind_all(company_id);
        return row.step() ? row.text(0) : std::string();
    }

    std::vector<std::string> company_modules(std::string_view company_id) override {
        Statement rows = m_db.prepare(
            "SELECT module FROM company_modules WHERE company_id = ? ORDER BY position");
        rows.bind_all(company_id);
        std::vector<std::string> modules;
        while (rows.step())
            modules.push_back(rows.text(0));
        return modules;
    }

    AccessMap access(std::string_view company_id) override {
        Statement rows =
            m_db.prepare("SELECT a.role, a.module FROM role_module_access a JOIN company_modules m"
                         " ON m.company_id = a.company_id AND m.module = a.module"
                         " WHERE a.company_id = ? ORDER BY a.role, m.position");
        rows.bind_all(company_id);
        AccessMap access;
        while (rows.step())
            access[rows.text(0)].push_back(rows.text(1));
        return access;
    }

    void set_access(std::string_view company_id, std::string_view role, std::string_view module,
                    bool allowed) override {
        if (allowed)
            m_db.execute("INSERT INTO role_module_access (company_id, role, module)"
                         " VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                         company_id, role, module);
        else
            m_db.execute(
                "DELETE FROM role_module_access WHERE company_id = ? AND role = ? AND module = ?",
                company_id, role, module);
    }

  private:
    Connection& m_db;
};

// The invitation that stands when several companies invited the address: the first.
std::optional<InviteRow> first_valid_invite(Connection& db, std::string_view email, TimePoint now) {
    Statement row = db.prepare(sql(
        k_invite_columns, "WHERE email = ? AND expires_at > ? ORDER BY created_at, id LIMIT 1"));
    row.bind_all(email, millis(now));
    if (!row.step())
        return std::nullopt;
    return read_invite(row);
}

} // namespace

Outcome<void> SqlCompanyAdminStore::write(std::string_view what, const CompanyAdminWork& work) {
    return m_database.write(what, [&](Connection& connection) {
        SqlCompanyAdminTransaction tx(connection);
        return work(tx);
    });
}

Outcome<void> SqlCompanyAdminStore::read(std::string_view what, const CompanyAdminWork& work) {
    return m_database.read(what, [&](Connection& connection) {
        SqlCompanyAdminTransaction tx(connection);
        return work(tx);
    });
}

Outcome<bool> SqlCompanyAdminStore::has_valid_invite(std::string_view email, TimePoint now) {
    return m_database.read("find invite", [&](Connection& connection) {
        return Outcome<bool>(first_valid_invite(connection, email, now).has_value());
    });
}

Outcome<std::optional<std::string>> SqlCompanyAdminStore::accept_invite(std::string_view email,
                                                                        TimePoint now) {
    using Accepted = Outcome<std::optional<std::string>>;
    return m_database.write("accept invite", [&](Connection& connection) -> Accepted {
        auto invite = first_valid_invite(connection, email, now);
        if (!invite)
            return std::optional<std::string>();
        Statement existing =
            connection.prepare("SELECT id, removed_at IS NOT NULL FROM users WHERE email = ?");
        existing.bind_all(email);
        std::optional<std::string> user_id;
        if (existing.step()) {
            // Someone still in a company keeps it; an invitation does not move them.
            if (existing.integer(1) == 0)
                return std::optional<std::string>();
            user_id = existing.text(0);
        }
        const std::string joined_at = to_iso8601(now);
        if (user_id) {
            // Nothing of an earlier membership of this company carries over. Rows of another
            // company's conversations never count for them again and keep naming them there.
            connection.execute("DELETE FROM chat_members WHERE user_id = ? AND channel_id IN"
                               " (SELECT id FROM chat_channels WHERE company_id = ?)",
                               *user_id, invite->company_id);
            // Joining afresh starts a new membership: tokens from before it stay refused.
            connection.execute("UPDATE users SET company_id = ?, role = ?, removed_at = NULL,"
                               " scheduled_removal_at = NULL, created_at = ? WHERE id = ?",
                               invite->company_id, invite->role, joined_at, *user_id);
        } else {
            user_id = random_id("u_");
            const std::string name =
                invite->full_name.value_or(invite->email.substr(0, invite->email.find('@')));
            connection.execute("INSERT INTO users (id, company_id, email, full_name, role,"
                               " created_at) VALUES (?, ?, ?, ?, ?, ?)",
                               *user_id, invite->company_id, invite->email, name, invite->role,
                               joined_at);
        }
        connection.execute("DELETE FROM company_invites WHERE company_id = ? AND email = ?",
                           invite->company_id, email);
        return user_id;
    });
}

} // namespace orvane::server::sql
