/*
 * Reads typed members out of a parsed JSON body, giving either a value or a 400 that names the
 * key. Optional members treat null like absence; required_bool refuses both.
 */
#include "chat/request_fields.h"

#include <algorithm>

namespace orvane::server::chat {

std::string trim(std::string_view text) {
    // JavaScript's trim() also drops these, and the client trims before sending.
    constexpr std::string_view k_spaces = " \t\n\r\f\v";
    // For "  hi " start is 2 and end is 3, so two characters are kept. Text of spaces alone finds
    // no start and gives an empty string.
    std::size_t start = text.find_first_not_of(k_spaces);
    if (start == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(k_spaces);
    return std::string(text.substr(start, end - start + 1));
}

Outcome<std::optional<std::string>> trimmed_string(const nlohmann::json& body,
                                                   std::string_view key) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::optional<std::string>{};
    if (!found->is_string())
        return refuse(400, "`" + std::string(key) + "` must be text.");
    // A blank string gives a present but empty value, not none, so callers can tell "cleared" from
    // "not sent" and must handle empty text themselves.
    return std::optional<std::string>{trim(found->get<std::string>())};
}

Outcome<std::vector<std::string>> string_ids(const nlohmann::json& body, std::string_view key) {
    auto found = body.find(key);
    std::vector<std::string> ids;
    if (found == body.end() || found->is_null())
        return ids;
    // Built once, as both a value that is no array and a bad item inside one get this same answer;
    // one bad item refuses the whole list.
    Refusal malformed = refuse(400, "`" + std::string(key) + "` must be a list of ids.");
    if (!found->is_array())
        return malformed;
    for (const nlohmann::json& item : *found) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
            return malformed;
        const std::string& id = item.get_ref<const std::string&>();
        // A linear search keeps the order of first occurrence: ["b", "a", "b"] gives b, a.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

Outcome<bool> required_bool(const nlohmann::json& body, std::string_view key) {
    auto found = body.find(key);
    if (found == body.end() || !found->is_boolean())
        return refuse(400, "`" + std::string(key) + "` must be true or false.");
    return found->get<bool>();
}

} // namespace orvane::server::chat
