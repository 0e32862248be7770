/*
 * Builds JSON text by appending to one string, with a single flag deciding where commas go. Each
 * value or key first adds a comma if a value came before it, and closing a container counts as
 * finishing a value. Callers must pair begin and end calls and write one value after each key.
 */
#include "http/json_writer.h"

namespace orvane::server {

JsonWriter::JsonWriter()
    : m_serializer(nlohmann::detail::output_adapter<char, std::string>(m_text), ' ',
                   nlohmann::json::error_handler_t::replace) {}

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
    // Cleared so that the key's own value gets no comma; after {"a":1 the next key adds it.
    m_after_value = false;
}

void JsonWriter::string(std::string_view text) {
    before_value();
    m_text_value.get_ref<std::string&>().assign(text);
    m_serializer.dump(m_text_value, false, false, 0);
    after_value();
}

void JsonWriter::integer(std::int64_t value) {
    before_value();
    m_serializer.dump(nlohmann::json(value), false, false, 0);
    after_value();
}

void JsonWriter::number(double value) {
    before_value();
    // The library writes NaN and infinities as null.
    m_serializer.dump(nlohmann::json(value), false, false, 0);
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
    // The serializer still writes into this same string, so it is emptied for reuse, not replaced.
    m_text.clear();
    m_after_value = false;
    return text;
}

} // namespace orvane::server
