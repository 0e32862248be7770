/*
 * Reads single members of a JSON request body and turns them into checked values or a 400 refusal.
 * The readers share find_member, which separates an absent member from a null one; those returning
 * a Change keep that difference in its two optional layers, the outer for present and the inner
 * for not null. Nothing is kept between calls, so a route can read its members in whichever order
 * it likes and stop at the first refusal.
 */
#include "http/body_members.h"

#include "common/utf8.h"
#include "core/utf8.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane::server {

namespace {

// A null pointer means absent, while a member holding JSON null comes back as a pointer to it. A
// body that isn't an object has no members here, since find then returns end(). The pointer refers
// into `body` and must not outlive it.
const nlohmann::json* find_member(const nlohmann::json& body, std::string_view key) {
    auto found = body.find(key);
    return found == body.end() ? nullptr : &*found;
}

std::string sentence(std::string_view label, std::string_view rest) {
    return std::string(label) + " " + std::string(rest);
}

// Checks the shape first, so that stoi below sees only digits and can't throw. ok() then judges
// the date: 2024-02-29 passes and 2026-02-29 doesn't.
bool is_calendar_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const std::chrono::year_month_day date{
        std::chrono::year(std::stoi(std::string(text.substr(0, 4)))),
        std::chrono::month(static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))))),
        std::chrono::day(static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2)))))};
    return date.ok();
}

} // namespace

std::string trimmed(std::string_view text) {
    constexpr std::string_view k_spaces = " \t\n\r\f\v";
    const std::size_t start = text.find_first_not_of(k_spaces);
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(k_spaces);
    // Both positions are inclusive, hence the + 1: for " ab " start is 1, end is 2 and two
    // characters are taken.
    return std::string(text.substr(start, end - start + 1));
}

Outcome<Change<std::string>> text_change(const nlohmann::json& body, std::string_view key,
                                         const TextRule& rule) {
    const nlohmann::json* member = find_member(body, key);
    // The outer optional stays empty, which tells the caller to change nothing; an empty inner
    // optional, as returned below, means clear.
    if (!member)
        return Change<std::string>{};
    const bool nullable = rule.nullable == Nullable::Yes;
    if (member->is_null() && nullable)
        return Change<std::string>{std::optional<std::string>{}};
    if (!member->is_string())
        return refuse(400, sentence(rule.label, "must be text."));
    // Trimming comes before the blank and length checks, so outer spaces don't count towards
    // max_length and a text of spaces alone is blank.
    std::string text = common::utf8_lossy(trimmed(member->get_ref<const std::string&>()));
    if (text.empty()) {
        if (nullable)
            return Change<std::string>{std::optional<std::string>{}};
        return refuse(400, sentence(rule.label, "can't be blank."));
    }
    if (utf16_length(text) > rule.max_length)
        return refuse(400,
                      sentence(rule.label, "can have at most " + std::to_string(rule.max_length) +
                                               " characters."));
    return Change<std::string>{std::move(text)};
}

Outcome<Change<std::string>> code_change(const nlohmann::json& body, std::string_view key,
                                         std::span<const std::string_view> codes,
                                         std::string_view label, Nullable nullable) {
    const nlohmann::json* member = find_member(body, key);
    if (!member)
        return Change<std::string>{};
    if (member->is_null() && nullable == Nullable::Yes)
        return Change<std::string>{std::optional<std::string>{}};
    // Codes match byte for byte, with no trimming or case folding. A null that isn't allowed falls
    // through to the refusal, which lists the known codes.
    if (member->is_string() &&
        std::find(codes.begin(), codes.end(), member->get_ref<const std::string&>()) != codes.end())
        return Change<std::string>{member->get<std::string>()};
    std::string known;
    for (std::string_view code : codes)
        known += (known.empty() ? "" : ", ") + std::string(code);
    return refuse(400, sentence(label, "must be one of " + known + "."));
}

Outcome<Change<std::string>> date_change(const nlohmann::json& body, std::string_view key,
                                         std::string_view label) {
    const nlohmann::json* member = find_member(body, key);
    if (!member)
        return Change<std::string>{};
    if (member->is_null())
        return Change<std::string>{std::optional<std::string>{}};
    if (member->is_string()) {
        const std::string& text = member->get_ref<const std::string&>();
        const std::string_view date = std::string_view(text).substr(0, 10);
        // Whatever follows the T is neither read nor checked, and no time zone is applied:
        // 2026-03-01T23:30:00-05:00 gives 2026-03-01T00:00:00.000Z.
        if ((text.size() == 10 || (text.size() > 10 && text[10] == 'T')) && is_calendar_date(date))
            return Change<std::string>{std::string(date) + "T00:00:00.000Z"};
    }
    return refuse(400, sentence(label, "must be a date such as 2026-03-01."));
}

Outcome<Change<std::int64_t>> whole_number_change(const nlohmann::json& body, std::string_view key,
                                                  std::int64_t low, std::int64_t high,
                                                  std::string_view label) {
    const nlohmann::json* member = find_member(body, key);
    if (!member)
        return Change<std::int64_t>{};
    if (member->is_null())
        return Change<std::int64_t>{std::optional<std::int64_t>{}};
    if (member->is_number()) {
        // Read as a double so that 3.0 counts as the whole number 3, while 3.5 fails the floor
        // test.
        const double value = member->get<double>();
        if (std::isfinite(value) && std::floor(value) == value && value >= double(low) &&
            value <= double(high))
            return Change<std::int64_t>{static_cast<std::int64_t>(value)};
    }
    return refuse(400, sentence(label, "must be a whole number from " + std::to_string(low) +
                                           " to " + std::to_string(high) + "."));
}

Outcome<std::optional<double>> number_member(const nlohmann::json& body, std::string_view key,
                                             std::string_view label) {
    const nlohmann::json* member = find_member(body, key);
    if (!member)
        return std::optional<double>{};
    // Null is refused here, unlike in whole_number_change, so an empty result means only that the
    // member was absent.
    if (member->is_number() && std::isfinite(member->get<double>()))
        return std::optional<double>{member->get<double>()};
    return refuse(400, sentence(label, "must be a number."));
}

Outcome<Change<std::string>> id_change(const nlohmann::json& body, std::string_view key,
                                       std::string_view label, Nullable nullable) {
    const nlohmann::json* member = find_member(body, key);
    if (!member)
        return Change<std::string>{};
    if (member->is_null() && nullable == Nullable::Yes)
        return Change<std::string>{std::optional<std::string>{}};
    // The 200 is counted in bytes, and the id is passed on untrimmed.
    if (member->is_string() && !member->get_ref<const std::string&>().empty() &&
        member->get_ref<const std::string&>().size() <= 200)
        return Change<std::string>{member->get<std::string>()};
    return refuse(400, sentence(label, "is not valid."));
}

Outcome<std::optional<std::string>> trimmed_string(const nlohmann::json& body,
                                                   std::string_view key) {
    const nlohmann::json* member = find_member(body, key);
    if (!member || member->is_null())
        return std::optional<std::string>{};
    if (!member->is_string())
        return refuse(400, "`" + std::string(key) + "` must be text.");
    // A text of spaces alone gives an empty string, not an empty optional, so a caller can tell it
    // from an absent member.
    return std::optional<std::string>{trimmed(member->get_ref<const std::string&>())};
}

Outcome<std::vector<std::string>> string_ids(const nlohmann::json& body, std::string_view key) {
    const nlohmann::json* member = find_member(body, key);
    std::vector<std::string> ids;
    if (!member || member->is_null())
        return ids;
    Refusal malformed = refuse(400, "`" + std::string(key) + "` must be a list of ids.");
    if (!member->is_array())
        return malformed;
    for (const nlohmann::json& item : *member) {
        // One bad item refuses the whole list instead of being skipped.
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
            return malformed;
        const std::string& id = item.get_ref<const std::string&>();
        // Scanning the ids kept so far preserves their order: [b, a, b] gives [b, a]. The cost
        // grows with the square of the list length.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

Outcome<bool> required_bool(const nlohmann::json& body, std::string_view key) {
    const nlohmann::json* member = find_member(body, key);
    // Absent and null are refused too; there is no default.
    if (!member || !member->is_boolean())
        return refuse(400, "`" + std::string(key) + "` must be true or false.");
    return member->get<bool>();
}

} // namespace orvane::server
