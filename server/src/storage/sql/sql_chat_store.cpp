/*
 * Keeps chat conversations, members, messages and attachments in SQL, with one set of statements
 * for SQLite and PostgreSQL except where name and word search differ. The store opens a read or
 * write transaction and hands the caller's work an object bound to that transaction's connection.
 * Its queries join a shared SELECT prefix to a WHERE clause, and matching readers take the columns
 * by position, so a prefix and its reader must change together. Deletions collect file ids and
 * stored names in that object, and delete_unused_files has to run after them, in the same
 * transaction, to drop the files and report the names.
 */
#include "storage/sql/sql_chat_store.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/roles.h"
#include "storage/sql/search_match.h"

namespace orvane::server::chat {
namespace {

using sql::Connection;
using sql::Statement;

// The seventh column tells whether the person may use module `?1`: they are not removed, their
// company has the module, and their role is `?2` or `?3` or has been given access to it. `?1` to
// `?3` are taken here, so a clause added after this text starts at `?4`.
constexpr std::string_view k_person_columns =
    "SELECT u.id, u.company_id, u.full_name, u.email, u.role, u.avatar_file,"
    " u.removed_at IS NULL AND EXISTS (SELECT 1 FROM company_modules m"
    "  WHERE m.company_id = u.company_id AND m.module = ?1"
    "  AND (u.role IN (?2, ?3) OR EXISTS (SELECT 1 FROM role_module_access a"
    "   WHERE a.company_id = u.company_id AND a.role = u.role AND a.module = ?1)))"
    " FROM users u ";

// Joined to a membership row `m` of conversation `c`: it counts only while its person is in
// the conversation's company, so no row left from an earlier membership ever does.
constexpr std::string_view k_current_member =
    "JOIN users mu ON mu.id = m.user_id AND mu.company_id = c.company_id AND mu.removed_at IS "
    "NULL ";

// The unread count takes messages above the member's `last_read_seq` that someone else wrote. With
// `last_read_seq` 40, an own message 41 and messages 42 and 43 from others, it is 2. The first
// seven columns keep the order read_channel expects.
constexpr std::string_view k_listing_columns =
    "SELECT c.id, c.company_id, c.type, c.name, c.avatar_file, c.archived_at, c.created_at, "
    "m.is_admin,"
    " (SELECT COUNT(*) FROM chat_messages x WHERE x.channel_id = c.id AND x.seq > m.last_read_seq"
    "  AND x.author_id <> m.user_id)"
    " FROM chat_members m JOIN chat_channels c ON c.id = m.channel_id ";

// Kept apart from the tables because visible_matches puts its own FROM clause after these fields;
// that clause must still name `msg` and `u`.
constexpr std::string_view k_message_fields =
    "SELECT msg.seq, msg.id, msg.channel_id, msg.author_id, u.full_name, u.avatar_file, msg.body,"
    " msg.created_at, msg.edited_at ";
constexpr std::string_view k_message_tables =
    "FROM chat_messages msg JOIN users u ON u.id = msg.author_id ";

// Columns 1 to 8 describe the stored file and the others the attachment, the split read_attachment
// relies on.
constexpr std::string_view k_attachment_columns =
    "SELECT a.id, f.id, f.company_id, f.owner_id, f.file_name, f.mime_type, f.size_bytes, "
    "f.stored_name,"
    " f.created_at, a.place, a.message_id, a.channel_id, a.shared_by, u.full_name, a.created_at"
    " FROM chat_attachments a JOIN chat_files f ON f.id = a.file_id JOIN users u ON u.id = "
    "a.shared_by ";

// How each engine finds a file `f` by any part of its name, `?{text}` being the search as
// typed and `?{pattern}` its pattern (name_pattern). SQLite's trigram index needs three
// characters or more; shorter searches scan. PostgreSQL's trigram index serves ILIKE.
std::string name_match(sql::Dialect dialect, int text, int pattern) {
    // The SQLite text has an OR at its top level, so a caller that combines it with other
    // conditions must put it in parentheses. A search for `ab` takes the `instr` branch and `abc`
    // the index branch. The PostgreSQL text does not use `?{text}` at all.
    const std::string t = "?" + std::to_string(text);
    const std::string p = "?" + std::to_string(pattern);
    if (dialect == sql::Dialect::Postgres)
        return "f.file_name ILIKE " + p;
    return "(length(" + t + ") < 3 AND instr(lower(f.file_name), lower(" + t +
           ")) > 0) OR (length(" + t +
           ") >= 3 AND f.rowid IN (SELECT rowid FROM chat_file_names"
           " WHERE chat_file_names MATCH " +
           p + "))";
}

// Where a search finds its messages `msg` (joined to their authors `u`), what it requires of
// them, and the order to page them newest first in.
struct MatchSource {
    // A whole FROM clause that defines `msg` and `u`; visible_matches adds the membership joins
    // after it.
    std::string tables;
    // Holds the `?3` bound itself, so that each source can put it on the column its index is
    // walked by.
    std::string condition;
    // The column that carries the message's `seq` in this source, without a direction;
    // visible_matches adds DESC.
    std::string newest_first;
    bool reads_search = false; // whether `?6` holds the search as typed
};

// Messages by their words, `?4` being search_terms. SQLite walks its full-text index newest
// first and stops at the page; PostgreSQL reads its GIN index.
MatchSource words_source(sql::Dialect dialect) {
    if (dialect == sql::Dialect::Postgres)
        return {std::string(k_message_tables),
                "msg.words @@ to_tsquery('simple', unaccent(?4)) AND msg.seq < ?3", "msg.seq"};
    // The full-text rowid equals the message's `seq`, so bounding and sorting on `w.rowid` gives
    // message order without a sort over the messages. CROSS JOIN keeps SQLite from starting at
    // `chat_messages`.
    return {"FROM chat_message_words w CROSS JOIN chat_messages msg ON msg.seq = w.rowid"
            " JOIN users u ON u.id = msg.author_id ",
            "chat_message_words MATCH ?4 AND w.rowid < ?3", "w.rowid"};
}

// Messages by their attachments' names, `?4` being name_pattern and `?6` the search: the
// Library's name search picks the messages, and SQLite is held to reading them from there
// (CROSS JOIN keeps its order) rather than every message of the user's conversations.
MatchSource names_source(sql::Dialect dialect) {
    const bool postgres = dialect == sql::Dialect::Postgres;
    // DISTINCT keeps a message with two matching files from coming out twice, and the NULL test
    // leaves out attachments that belong to no message. Only the SQLite form of name_match
    // mentions `?6`, hence `!postgres` as the last value.
    return {"FROM (SELECT DISTINCT a.message_id FROM chat_attachments a JOIN chat_files f ON"
            " f.id = a.file_id WHERE a.message_id IS NOT NULL AND (" +
                name_match(dialect, 6, 4) + ")) named " + (postgres ? "" : "CROSS ") +
                "JOIN chat_messages msg ON msg.id = named.message_id"
                " JOIN users u ON u.id = msg.author_id ",
            "msg.seq < ?3", "msg.seq", !postgres};
}

std::string search_terms(sql::Dialect dialect, const std::vector<SearchTerm>& terms) {
    return dialect == sql::Dialect::Postgres ? tsquery_text(terms) : fts5_match(terms);
}

// The search as one quoted full-text phrase (SQLite) or one LIKE pattern (PostgreSQL), never
// query syntax.
std::string name_pattern(sql::Dialect dialect, std::string_view text) {
    const bool like = dialect == sql::Dialect::Postgres;
    // For PostgreSQL `50%_a` becomes `%50\%\_a%`, so the typed wildcards match only themselves;
    // the backslash is LIKE's default escape and needs escaping too. For SQLite `say "hi"` becomes
    // `"say ""hi"""`.
    std::string pattern = like ? "%" : "\"";
    for (const char c : text) {
        if (like && (c == '%' || c == '_' || c == '\\'))
            pattern += '\\';
        pattern += c;
        if (!like && c == '"')
            pattern += '"';
    }
    return pattern + (like ? "%" : "\"");
}

std::string sql(std::string_view columns, std::string_view rest) {
    return std::string(columns) + std::string(rest);
}

std::string message_sql(std::string_view rest) {
    return std::string(k_message_fields) + std::string(k_message_tables) + std::string(rest);
}

// Above every `seq`: "before nothing" as a bound the indexes can range over.
constexpr std::int64_t k_no_seq = std::numeric_limits<std::int64_t>::max();

// A conversation as its current member `m.user_id` lists it.
std::string listing_sql(std::string_view rest) {
    // The order matters: the listing text defines `m` and `c`, which the join on the current
    // member refers to, and `rest` then starts with WHERE.
    return std::string(k_listing_columns) + std::string(k_current_member) + std::string(rest);
}

Person read_person(const Statement& row) {
    return Person{row.text(0), row.text(1),          row.text(2),        row.text(3),
                  row.text(4), row.optional_text(5), row.integer(6) != 0};
}

ChannelRow read_channel(const Statement& row) {
    // Any stored type other than DIRECT is read as a group.
    return ChannelRow{row.text(0),
                      row.text(1),
                      row.text(2) == "DIRECT" ? ChannelType::Direct : ChannelType::Group,
                      row.optional_text(3),
                      row.optional_text(4),
                      row.optional_integer(5),
                      row.integer(6)};
}

ChannelListing read_listing(const Statement& row) {
    // The admin flag is column 7 and the unread count column 8, the reverse of their order in the
    // struct.
    return ChannelListing{read_channel(row), row.integer(8), row.integer(7) != 0};
}

MessageRow read_message(const Statement& row) {
    return MessageRow{row.integer(0),       row.text(1),    row.text(2),
                      row.text(3),          row.text(4),    row.optional_text(5),
                      row.optional_text(6), row.integer(7), row.optional_integer(8)};
}

// Undoes place_text; a text it does not know is read as Pending.
AttachmentPlace place_from(std::string_view text) {
    if (text == "MESSAGE")
        return AttachmentPlace::Message;
    if (text == "LIBRARY")
        return AttachmentPlace::Library;
    return AttachmentPlace::Pending;
}

std::string_view place_text(AttachmentPlace place) {
    // With no default branch, a compiler can warn when a new place is not handled here. The return
    // after the switch answers for values outside the enum.
    switch (place) {
    case AttachmentPlace::Message:
        return "MESSAGE";
    case AttachmentPlace::Library:
        return "LIBRARY";
    case AttachmentPlace::Pending:
        return "PENDING";
    }
    return "PENDING";
}

AttachmentRow read_attachment(const Statement& row) {
    StoredFile file{row.text(1), row.text(2),    row.text(3), row.text(4),
                    row.text(5), row.integer(6), row.text(7), row.integer(8)};
    return AttachmentRow{row.text(0),           std::move(file),       place_from(row.text(9)),
                         row.optional_text(10), row.optional_text(11), row.text(12),
                         row.text(13),          row.integer(14)};
}

// Reads each row before stepping to the next, keeps the query's order and gives an empty vector
// when nothing is found.
template <typename T, typename Reader>
std::vector<T> all_rows(Statement& statement, Reader reader) {
    std::vector<T> rows;
    while (statement.step())
        rows.push_back(reader(statement));
    return rows;
}

// The first row read by `reader`, or nothing when the query found none.
template <typename Reader>
auto first_row(Statement& statement, Reader reader) -> std::optional<decltype(reader(statement))> {
    // Steps once only, so a query that could find several rows needs an ORDER BY to decide which
    // one counts.
    if (!statement.step())
        return std::nullopt;
    return reader(statement);
}

// Lives for one run of a transaction body. It holds the connection by reference and must not
// outlive that run; the file lists it gathers belong to that run alone.
class SqlChatTransaction final : public ChatTransaction {
  public:
    explicit SqlChatTransaction(Connection& connection) : m_db(connection) {}

    std::optional<Person> person(std::string_view user_id) override {
        Statement row = m_db.prepare(sql(k_person_columns, "WHERE u.id = ?4"));
        row.bind_all(k_team_chat, k_super_admin, k_company_admin, user_id);
        return first_row(row, read_person);
    }

    // Removed people are listed too, since the clause tests only the company; their access flag
    // comes out false.
    std::vector<Person> company_people(std::string_view company_id) override {
        Statement rows = m_db.prepare(
            sql(k_person_columns, "WHERE u.company_id = ?4 ORDER BY lower(u.full_name), u.id"));
        rows.bind_all(k_team_chat, k_super_admin, k_company_admin, company_id);
        return all_rows<Person>(rows, read_person);
    }

    std::optional<ChannelRow> channel(std::string_view channel_id) override {
        Statement row =
            m_db.prepare("SELECT id, company_id, type, name, avatar_file, archived_at, created_at"
                         " FROM chat_channels WHERE id = ?");
        row.bind_all(channel_id);
        return first_row(row, read_channel);
    }

    std::optional<std::string> direct_channel(std::string_view user_a,
                                              std::string_view user_b) override {
        // A pair is stored in sorted order, so a lookup for (bob, ann) and one for (ann, bob) both
        // search for (ann, bob).
        auto [first, second] = std::minmax(user_a, user_b);
        Statement row = m_db.prepare(
            "SELECT channel_id FROM chat_direct_pairs WHERE user_a = ? AND user_b = ?");
        row.bind_all(first, second);
        return first_row(row, [](Statement& found) { return found.text(0); });
    }

    // `activity_seq` becomes one more than the highest of all conversations, or 1 in an empty
    // table. It decides the order of conversations whose `activity_at` is the same millisecond.
    void insert_channel(const ChannelRow& channel, Millis activity_at) override {
        m_db.execute("INSERT INTO chat_channels (id, company_id, type, name, avatar_file, "
                     "archived_at, created_at, activity_at, activity_seq)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                     " (SELECT COALESCE(MAX(activity_seq), 0) + 1 FROM chat_channels))",
                     channel.id, channel.company_id,
                     channel.type == ChannelType::Direct ? "DIRECT" : "GROUP", channel.name,
                     channel.avatar_file, channel.archived_at, channel.created_at, activity_at);
    }

    void set_direct_pair(std::string_view channel_id, std::string_view user_a,
                         std::string_view user_b) override {
        // Must sort the same way as direct_channel, or the pair would not be found again.
        auto [first, second] = std::minmax(user_a, user_b);
        m_db.execute("INSERT INTO chat_direct_pairs (channel_id, user_a, user_b) VALUES (?, ?, ?)",
                     channel_id, first, second);
    }

    void set_channel_name(std::string_view channel_id, std::string_view name) override {
        m_db.execute("UPDATE chat_channels SET name = ? WHERE id = ?", name, channel_id);
    }

    void set_channel_archived(std::string_view channel_id,
                              std::optional<Millis> archived_at) override {
        m_db.execute("UPDATE chat_channels SET archived_at = ? WHERE id = ?", archived_at,
                     channel_id);
    }

    void set_channel_avatar(std::string_view channel_id,
                            const std::optional<std::string>& avatar_file) override {
        m_db.execute("UPDATE chat_channels SET avatar_file = ? WHERE id = ?", avatar_file,
                     channel_id);
    }

    std::vector<ChannelListing> channels_for(std::string_view user_id, Archived archived) override {
        // The comparison of two truth values lets one statement serve both lists: with true bound
        // it keeps the archived conversations, with false the others. The latest activity comes
        // first, with `activity_seq` and then `seq` settling ties.
        Statement rows = m_db.prepare(
            listing_sql("WHERE m.user_id = ? AND (c.archived_at IS NOT NULL) = ?"
                        " ORDER BY c.activity_at DESC, c.activity_seq DESC, c.seq DESC"));
        rows.bind_all(user_id, archived == Archived::Yes);
        return all_rows<ChannelListing>(rows, read_listing);
    }

    std::optional<ChannelListing> listing(std::string_view channel_id,
                                          std::string_view user_id) override {
        // Gives nothing both for an unknown conversation and for a user who is not a current
        // member of it.
        Statement row = m_db.prepare(listing_sql("WHERE m.channel_id = ? AND m.user_id = ?"));
        row.bind_all(channel_id, user_id);
        return first_row(row, read_listing);
    }

    // Unlike member and current_member_ids, this does not check that people are still in the
    // company, so rows of removed people are listed as well. Use those two where membership
    // decides what someone may do or receive.
    std::vector<MemberRow> members(std::string_view channel_id) override {
        Statement rows = m_db.prepare(
            "SELECT m.user_id, u.full_name, u.avatar_file, m.is_admin FROM chat_members m"
            " JOIN users u ON u.id = m.user_id WHERE m.channel_id = ? ORDER BY m.seq");
        rows.bind_all(channel_id);
        return all_rows<MemberRow>(rows, read_member);
    }

    std::optional<MemberRow> member(std::string_view channel_id,
                                    std::string_view user_id) override {
        // The join on the current member makes a leftover row of a removed person, or of one now
        // in another company, read as no membership.
        Statement row = m_db.prepare(
            "SELECT m.user_id, mu.full_name, mu.avatar_file, m.is_admin FROM chat_members m"
            " JOIN chat_channels c ON c.id = m.channel_id " +
            std::string(k_current_member) + "WHERE m.channel_id = ? AND m.user_id = ?");
        row.bind_all(channel_id, user_id);
        return first_row(row, read_member);
    }

    std::vector<std::string> current_member_ids(std::string_view channel_id) override {
        Statement rows =
            m_db.prepare("SELECT m.user_id FROM chat_members m"
                         " JOIN chat_channels c ON c.id = m.channel_id " +
                         std::string(k_current_member) + "WHERE m.channel_id = ? ORDER BY m.seq");
        rows.bind_all(channel_id);
        return all_rows<std::string>(rows, [](const Statement& row) { return row.text(0); });
    }

    // If the highest `seq` in the conversation is 57, the new member starts at 57 and message 58
    // is their first unread one. A conversation without messages gives 0.
    void add_member(std::string_view channel_id, std::string_view user_id, Admin admin) override {
        // History from before someone joined does not count as unread for them.
        m_db.execute("INSERT INTO chat_members (channel_id, user_id, is_admin, last_read_seq) "
                     "VALUES (?1, ?2, ?3,"
                     " (SELECT COALESCE(MAX(seq), 0) FROM chat_messages WHERE channel_id = ?1))",
                     channel_id, user_id, admin == Admin::Yes);
    }

    void remove_member(std::string_view channel_id, std::string_view user_id) override {
        m_db.execute("DELETE FROM chat_members WHERE channel_id = ? AND user_id = ?", channel_id,
                     user_id);
    }

    void set_admin(std::string_view channel_id, std::string_view user_id, Admin admin) override {
        m_db.execute("UPDATE chat_members SET is_admin = ? WHERE channel_id = ? AND user_id = ?",
                     admin == Admin::Yes, channel_id, user_id);
    }

    // Moves the mark to the conversation's highest `seq`, so the listing's unread count drops to 0
    // until someone else writes. Nothing changes for a user without a membership row.
    void mark_read(std::string_view channel_id, std::string_view user_id) override {
        m_db.execute("UPDATE chat_members SET last_read_seq ="
                     " (SELECT COALESCE(MAX(seq), 0) FROM chat_messages WHERE channel_id = ?1)"
                     " WHERE channel_id = ?1 AND user_id = ?2",
                     channel_id, user_id);
    }

    // Stores the message, moves the conversation up the list, then reads the message back, because
    // the database assigns `seq` and the author's name comes from `users`. The author must have a
    // row there: the join would otherwise find nothing to return.
    MessageRow insert_message(std::string_view message_id, std::string_view channel_id,
                              std::string_view author_id, const std::optional<std::string>& body,
                              Millis created_at) override {
        m_db.execute("INSERT INTO chat_messages (id, channel_id, author_id, body, created_at) "
                     "VALUES (?, ?, ?, ?, ?)",
                     message_id, channel_id, author_id, body, created_at);
        // A message on the same millisecond as the latest activity still counts as later.
        m_db.execute("UPDATE chat_channels SET activity_at = ?1, activity_seq ="
                     " (SELECT COALESCE(MAX(activity_seq), 0) + 1 FROM chat_channels)"
                     " WHERE id = ?2 AND activity_at <= ?1",
                     created_at, channel_id);
        // With `activity_at` 1000, a message at 1000 has taken a new `activity_seq`, while one at
        // 990 has left the conversation where it was.
        return *message(message_id);
    }

    std::optional<MessageRow> message(std::string_view message_id) override {
        Statement row = m_db.prepare(message_sql("WHERE msg.id = ?"));
        row.bind_all(message_id);
        return first_row(row, read_message);
    }

    // Takes the page from the newest end and then turns it round, so callers get it oldest first.
    // With messages 1 to 10, `before_seq` 8 and `limit` 3, the query finds 7, 6, 5 and the result
    // is 5, 6, 7.
    std::vector<MessageRow> latest_messages(std::string_view channel_id,
                                            std::optional<std::int64_t> before_seq,
                                            std::size_t limit) override {
        Statement rows = m_db.prepare(message_sql(
            "WHERE msg.channel_id = ?1 AND msg.seq < ?2 ORDER BY msg.seq DESC LIMIT ?3"));
        rows.bind_all(channel_id, before_seq.value_or(k_no_seq), static_cast<std::int64_t>(limit));
        auto newest_first = all_rows<MessageRow>(rows, read_message);
        std::reverse(newest_first.begin(), newest_first.end());
        return newest_first;
    }

    // The bound is exclusive and the rows ascend, so passing the last `seq` received gives the
    // next page without gaps or repeats.
    std::vector<MessageRow> messages_after(std::string_view channel_id, std::int64_t after_seq,
                                           std::size_t limit) override {
        Statement rows = m_db.prepare(message_sql(
            "WHERE msg.channel_id = ?1 AND msg.seq > ?2 ORDER BY msg.seq ASC LIMIT ?3"));
        rows.bind_all(channel_id, after_seq, static_cast<std::int64_t>(limit));
        return all_rows<MessageRow>(rows, read_message);
    }

    std::vector<MessageRow> search_messages(std::string_view user_id,
                                            const MessageSearch& search) override {
        // Found by words and found by attachment names apart, each an index walk that stops
        // at the page, then merged: one statement with both would read every message.
        const sql::Dialect dialect = m_db.dialect();
        // The word search comes first and is already sorted and cut to the limit, so it can be
        // returned as it is when there is no name to look for.
        const std::string terms = search_terms(dialect, search.terms);
        std::vector<MessageRow> rows =
            visible_matches(user_id, search, words_source(dialect), terms);
        if (search.name_text.empty())
            return rows;
        const std::string pattern = name_pattern(dialect, search.name_text);
        auto named = visible_matches(user_id, search, names_source(dialect), pattern);
        // Each list holds its source's newest `limit` matches, so the newest `limit` of both
        // together are certain to be among them.
        rows.insert(rows.end(), named.begin(), named.end());
        // Sorting has to come before unique, which drops only neighbouring duplicates. With a
        // limit of 3, words finding 9, 7, 4 and names finding 8, 7 sort to 9, 8, 7, 7, 4, shrink
        // to 9, 8, 7, 4 and are cut to 9, 8, 7.
        std::sort(rows.begin(), rows.end(),
                  [](const MessageRow& a, const MessageRow& b) { return a.seq > b.seq; });
        rows.erase(
            std::unique(rows.begin(), rows.end(),
                        [](const MessageRow& a, const MessageRow& b) { return a.seq == b.seq; }),
            rows.end());
        if (rows.size() > search.limit)
            rows.resize(search.limit);
        return rows;
    }

    std::optional<MessageRow> last_message(std::string_view channel_id) override {
        auto rows = latest_messages(channel_id, std::nullopt, 1);
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    // The body is always replaced, while COALESCE keeps the stored edit time when the given one is
    // NULL.
    void set_message_body(std::string_view message_id, const std::optional<std::string>& body,
                          std::optional<Millis> edited_at) override {
        m_db.execute(
            "UPDATE chat_messages SET body = ?, edited_at = COALESCE(?, edited_at) WHERE id = ?",
            body, edited_at, message_id);
    }

    void delete_message(std::string_view message_id) override {
        // The file ids are noted while the attachment rows still point to the message; after the
        // delete this query could no longer be relied on to find them.
        note_files_of("SELECT file_id FROM chat_attachments WHERE message_id = ?", message_id);
        m_db.execute("DELETE FROM chat_messages WHERE id = ?", message_id);
    }

    void insert_file(const StoredFile& file) override {
        m_db.execute("INSERT INTO chat_files (id, company_id, owner_id, file_name, mime_type, "
                     "size_bytes, stored_name,"
                     " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     file.id, file.company_id, file.owner_id, file.file_name, file.mime_type,
                     file.size_bytes, file.stored_name, file.created_at);
    }

    // `position` orders the attachments within a message; equal positions fall back to the order
    // of the rows.
    void insert_attachment(const AttachmentRow& attachment, int position) override {
        m_db.execute("INSERT INTO chat_attachments (id, file_id, place, message_id, channel_id, "
                     "position, shared_by,"
                     " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     attachment.id, attachment.file.id, place_text(attachment.place),
                     attachment.message_id, attachment.channel_id, position, attachment.shared_by,
                     attachment.created_at);
    }

    std::optional<AttachmentRow> attachment(std::string_view attachment_id) override {
        Statement row = m_db.prepare(sql(k_attachment_columns, "WHERE a.id = ?"));
        row.bind_all(attachment_id);
        return first_row(row, read_attachment);
    }

    // Moves an existing attachment row into a message. Its file and the person who shared it stay
    // as they were, while its time becomes `created_at`.
    void place_attachment(std::string_view attachment_id, std::string_view message_id,
                          std::string_view channel_id, int position, Millis created_at) override {
        m_db.execute("UPDATE chat_attachments SET place = 'MESSAGE', message_id = ?, channel_id = "
                     "?, position = ?,"
                     " created_at = ? WHERE id = ?",
                     message_id, channel_id, position, created_at, attachment_id);
    }

    std::vector<AttachmentRow> message_attachments(std::string_view message_id) override {
        Statement rows = m_db.prepare(
            sql(k_attachment_columns, "WHERE a.message_id = ? ORDER BY a.position, a.seq"));
        rows.bind_all(message_id);
        return all_rows<AttachmentRow>(rows, read_attachment);
    }

    std::vector<AttachmentRow>
    messages_attachments(const std::vector<std::string>& message_ids) override {
        // An empty list would produce `IN ()`, which PostgreSQL rejects.
        if (message_ids.empty())
            return {};
        // Three ids give `?, ?, ?`. The text depends on the number of ids, so each list length is
        // a prepared statement of its own.
        std::string marks = "?";
        for (std::size_t i = 1; i < message_ids.size(); ++i)
            marks += ", ?";
        // Rows are ordered by position across all the messages, not grouped by message, so a
        // caller has to sort them out by their message id.
        Statement rows =
            m_db.prepare(sql(k_attachment_columns,
                             "WHERE a.message_id IN (" + marks + ") ORDER BY a.position, a.seq"));
        // Placeholders count from 1 and the vector from 0.
        for (std::size_t i = 0; i < message_ids.size(); ++i)
            rows.bind(static_cast<int>(i + 1), message_ids[i]);
        return all_rows<AttachmentRow>(rows, read_attachment);
    }

    std::vector<AttachmentRow> file_attachments(std::string_view file_id) override {
        Statement rows =
            m_db.prepare(sql(k_attachment_columns, "WHERE a.file_id = ? ORDER BY a.seq"));
        rows.bind_all(file_id);
        return all_rows<AttachmentRow>(rows, read_attachment);
    }

    // Deletes the file whether or not attachments use it, unlike delete_unused_files. The stored
    // name is read first because it is gone with the row; an unknown id adds no name.
    void delete_file(std::string_view file_id) override {
        Statement row = m_db.prepare("SELECT stored_name FROM chat_files WHERE id = ?");
        row.bind_all(file_id);
        if (row.step())
            m_removed_names.push_back(row.text(0));
        m_db.execute("DELETE FROM chat_files WHERE id = ?", file_id);
    }

    // Gives the stored names of the files removed in this transaction: candidates that no
    // attachment uses any more, and those delete_file took. A candidate still attached elsewhere
    // keeps its row and is not named.
    std::vector<std::string> delete_unused_files() override {
        std::vector<std::string> names;
        for (const std::string& file_id : m_candidates) {
            Statement row =
                m_db.prepare("SELECT stored_name FROM chat_files f WHERE f.id = ? AND NOT EXISTS"
                             " (SELECT 1 FROM chat_attachments a WHERE a.file_id = f.id)");
            row.bind_all(file_id);
            if (row.step())
                names.push_back(row.text(0));
        }
        // A file that delete_file already removed has no row for the loop above to find, so its
        // name comes only from this list.
        names.insert(names.end(), m_removed_names.begin(), m_removed_names.end());
        // Repeats the condition of the lookup, so the rows deleted are the ones whose names were
        // collected.
        for (const std::string& file_id : m_candidates)
            m_db.execute("DELETE FROM chat_files WHERE id = ? AND NOT EXISTS"
                         " (SELECT 1 FROM chat_attachments a WHERE a.file_id = chat_files.id)",
                         file_id);
        // Emptying both lists keeps a second call from reporting the same names again.
        m_candidates.clear();
        m_removed_names.clear();
        return names;
    }

    // Gives a time later than every stored attachment's. With the latest at 1000, a `now` of 1000
    // or 990 gives 1001, and a `now` of 1200 stays 1200. This matters to library, whose
    // `created_at < ?4` bound would skip a row that shares its time with the last one of a page.
    Millis next_attachment_time(Millis now) override {
        Statement row = m_db.prepare("SELECT MAX(created_at) FROM chat_attachments");
        // MAX without GROUP BY yields one row even for an empty table; its value is then NULL and
        // `now` is used.
        row.step();
        auto latest = row.optional_integer(0);
        return latest && *latest >= now ? *latest + 1 : now;
    }

    // Lists what the user may see: attachments of messages in their current conversations and
    // those they put in the Library themselves, never pending ones. Files must be of the user's
    // present company; for a removed user that subquery finds nothing and the list is empty.
    std::vector<AttachmentRow> library(std::string_view user_id,
                                       const LibraryQuery& query) override {
        Statement rows = m_db.prepare(
            sql(k_attachment_columns, "WHERE f.company_id = (SELECT company_id FROM users"
                                      "  WHERE id = ?1 AND removed_at IS NULL)"
                                      " AND ((a.place = 'MESSAGE' AND a.channel_id IN (SELECT "
                                      "m.channel_id FROM chat_members m JOIN chat_channels c"
                                      " ON c.id = m.channel_id " +
                                          std::string(k_current_member) +
                                          "WHERE m.user_id = ?1))"
                                          "  OR (a.place = 'LIBRARY' AND a.shared_by = ?1))"
                                          " AND (?2 = 0 OR (?2 = 1) = (f.mime_type LIKE 'image/%'))"
                                          " AND (?3 = '' OR ") +
            name_match(m_db.dialect(), 3, 6) +
            ") AND (CAST(?4 AS BIGINT) IS NULL OR a.created_at < ?4)"
            " ORDER BY a.created_at DESC, a.seq DESC LIMIT ?5");
        // Kind 0 switches the filter off. For kind 2, `?2 = 1` is false, so `application/pdf`
        // passes, as its LIKE is false too, and `image/png` does not; kind 1 works the other way
        // round.
        int kind = query.kind == LibraryKind::Any ? 0 : query.kind == LibraryKind::Image ? 1 : 2;
        // Bound texts must outlive the statement's steps.
        const std::string pattern = name_pattern(m_db.dialect(), query.search);
        // Values go by placeholder number, not by place in the text: the pattern is `?6` although
        // it appears before `?4` and `?5`.
        rows.bind_all(user_id, kind, query.search, query.before,
                      static_cast<std::int64_t>(query.limit), pattern);
        return all_rows<AttachmentRow>(rows, read_attachment);
    }

  private:
    // Messages of `source`, `?4` bound to `match`, in the user's current conversations,
    // newest first, a page at most.
    std::vector<MessageRow> visible_matches(std::string_view user_id, const MessageSearch& search,
                                            const MatchSource& source, const std::string& match) {
        // The membership joins are added here for both sources, so neither can return a message
        // from a conversation the user is not currently in. A NULL `?2` searches all of their
        // conversations. The casts give PostgreSQL a type for a parameter in a bare NULL test.
        Statement rows =
            m_db.prepare(std::string(k_message_fields) + source.tables +
                         "JOIN chat_channels c ON c.id = msg.channel_id"
                         " JOIN chat_members m ON m.channel_id = c.id AND m.user_id = ?1 " +
                         std::string(k_current_member) + "WHERE " + source.condition +
                         " AND (CAST(?2 AS TEXT) IS NULL OR msg.channel_id = ?2) ORDER BY " +
                         source.newest_first + " DESC LIMIT ?5");
        // Without a bound the largest 64-bit number stands in, so `< ?3` lets every message
        // through and the statement needs no second form.
        const std::int64_t before = search.before_seq.value_or(k_no_seq);
        const auto limit = static_cast<std::int64_t>(search.limit);
        // The number of values bound has to match the placeholders, and only some sources contain
        // `?6`.
        if (source.reads_search)
            rows.bind_all(user_id, search.channel_id, before, match, limit, search.name_text);
        else
            rows.bind_all(user_id, search.channel_id, before, match, limit);
        return all_rows<MessageRow>(rows, read_message);
    }

    // Shared by members and member, which must select the same four columns in the same order.
    static MemberRow read_member(const Statement& row) {
        return MemberRow{row.text(0), row.text(1), row.optional_text(2), row.integer(3) != 0};
    }

    // `query` takes one key and must have the file id as its first column. This only records ids;
    // whether a file is really unused is tested later, in delete_unused_files.
    void note_files_of(std::string_view query, std::string_view key) {
        Statement rows = m_db.prepare(query);
        rows.bind_all(key);
        while (rows.step())
            m_candidates.insert(rows.text(0));
    }

    Connection& m_db;
    // Ids of files that may have lost their last attachment. Being a set, it holds a file once
    // even when several deleted messages shared it.
    std::set<std::string> m_candidates;
    // Stored names taken by delete_file, kept because their rows can no longer be queried.
    std::vector<std::string> m_removed_names;
};

} // namespace

// The transaction object is built inside the body, so if the database runs the body again after a
// conflict, the file lists start empty and names from the abandoned run are not reported. A
// refusal returned by `work` rolls back all it wrote.
Outcome<void> SqlChatStore::write(std::string_view what, const ChatWork& work) {
    return m_database.write(what, [&](Connection& connection) {
        SqlChatTransaction tx(connection);
        return work(tx);
    });
}

// Gives `work` the same object as write does, so the type does not stop it from changing data;
// work passed here must keep to the methods that read.
Outcome<void> SqlChatStore::read(std::string_view what, const ChatWork& work) {
    return m_database.read(what, [&](Connection& connection) {
        SqlChatTransaction tx(connection);
        return work(tx);
    });
}

} // namespace orvane::server::chat
