/*
 * Appends JSON text piece by piece to one string. The comma rule rests on m_after_value: a
 * finished value sets it, and an opening bracket or a key clears it, so before_value knows whether
 * a comma is due. Nesting isn't checked, so the caller must pair begin and end calls and follow
 * each key with one value.
 */
#include "http/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvane::server {

namespace {

// Printable ASCII other than the quote and the backslash stands in a JSON text as it is.
bool written_as_it_stands(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
}

// Compact, with non-ASCII text left as UTF-8. The replace handler matters: by default dump throws
// on invalid UTF-8.
std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void JsonWriter::before_value() {
    if (m_after_value)
        m_text.push_back(',');
}

void JsonWriter::begin_object() {
    before_value();
    m_text.push_back('{');
    m_after_value = false;
}

void JsonWriter::end_object() {
    m_text.push_back('}');
    after_value();
}

void JsonWriter::begin_array() {
    before_value();
    m_text.push_back('[');
    m_after_value = false;
}

void JsonWriter::end_array() {
    m_text.push_back(']');
    after_value();
}

void JsonWriter::key(JsonKey key) {
    before_value();
    m_text.push_back('"');
    m_text.append(key.name());
    m_text.append("\":");
    m_after_value = false;
}

void JsonWriter::string(std::string_view text) {
    before_value();
    if (written_as_it_stands(text)) {
        m_text.push_back('"');
        m_text.append(text);
        m_text.push_back('"');
    } else {
        m_text_value.get_ref<std::string&>().assign(text);
        m_text.append(dumped(m_text_value));
    }
    after_value();
}

void JsonWriter::integer(std::int64_t value) {
    before_value();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars can't run out of
    // room.
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_text.append(digits.data(), written.ptr);
    after_value();
}

void JsonWriter::number(double value) {
    before_value();
    // A NaN or an infinity comes out as null, since JSON has no form for them.
    m_text.append(dumped(nlohmann::json(value)));
    after_value();
}

void JsonWriter::null() {
    before_value();
    m_text.append("null");
    after_value();
}

void JsonWriter::string_or_null(const std::optional<std::string>& text) {
    if (text)
        string(*text);
    else
        null();
}

void JsonWriter::integer_or_null(std::optional<std::int64_t> value) {
    if (value)
        integer(*value);
    else
        null();
}

std::string JsonWriter::take() {
    std::string text = std::move(m_text);
    // A moved-from string has no specified content, so it is cleared; the flag is reset so that
    // the next text doesn't start with a comma.
    m_text.clear();
    m_after_value = false;
    return text;
}

} // namespace orvane::server
