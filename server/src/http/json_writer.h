#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// A member name, checked while the service is built: it is written as it stands, so it may
// hold nothing that JSON escapes.
class JsonKey {
  public:
    consteval JsonKey(const char* name) : m_name(name) {
        for (const char c : m_name)
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
                static_cast<unsigned char>(c) > 0x7e)
                throw "a member name must be printable ASCII without quotes or backslashes";
    }

    std::string_view name() const { return m_name; }

  private:
    std::string_view m_name;
};

// Writes JSON text straight into one string as the rows are read, with no value tree in
// between: for long lists, building and freeing a tree costs more than the text itself.
// The text is the same as dumping the equivalent value: a text that needs escaping or checking
// (invalid UTF-8 replaced) and a fractional number are written by the JSON library's dump;
// printable ASCII texts, the common case, and whole numbers need neither and are copied.
class JsonWriter {
  public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(JsonKey key);

    void string(std::string_view text);
    void integer(std::int64_t value);
    void number(double value);
    void null();
    // Null when there is none.
    void string_or_null(const std::optional<std::string>& text);
    void integer_or_null(std::optional<std::int64_t> value);

    // A member: its name, then its value.
    void member(JsonKey name, const std::string& text) {
        key(name);
        string(text);
    }
    void member(JsonKey name, const std::optional<std::string>& text) {
        key(name);
        string_or_null(text);
    }
    void member(JsonKey name, std::optional<std::int64_t> value) {
        key(name);
        integer_or_null(value);
    }

    // Room for `bytes` more of text.
    void reserve(std::size_t bytes) { m_text.reserve(m_text.size() + bytes); }

    // The text written so far; the writer is empty afterwards.
    std::string take();

  private:
    void before_value();
    void after_value() { m_after_value = true; }

    std::string m_text;
    // One string value reused for every text the library writes, so filling it allocates
    // nothing once it has grown.
    nlohmann::json m_text_value = "";
    bool m_after_value = false;
};

} // namespace orvane::server
