/*
 * Holds JsonWriter to the output of the nlohmann library, which serves as the reference. Single
 * values must match the library's dump byte for byte, while nested documents are parsed back and
 * compared as values. Each nested document is also written twice with one writer, to show that
 * take() leaves it ready for another.
 */
#include "http/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace orvane::server {
namespace {

using nlohmann::json;

// What the rest of the service sends for the same value.
std::string dumped(const json& value) {
    // An indent of -1 gives compact output, `false` leaves non-ASCII text as UTF-8, and `replace`
    // turns invalid bytes into U+FFFD where the default would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The text with a NUL gives its length, 3 + 1 + 6 = 10, because a plain literal would end at the
// NUL. The malformed UTF-8 covers a stray byte, a sequence cut after two of three bytes, an
// overlong slash and an encoded surrogate; the last text puts a bad byte after 3000 good ones.
TEST(JsonWriter, WritesEveryTextAsTheLibraryDumpsIt) {
    const std::string texts[] = {
        "",
        "plain",
        "quote \" and backslash \\ and slash /",
        "line\nbreak\ttab\rreturn\b\f",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "Zoë ✓ 😀",
        "bad byte \xff here",
        "cut short \xe2\x82",
        "overlong \xc0\xaf",
        "surrogate \xed\xa0\x80",
        "</script><script>alert(1)</script>",
        // The bytes copied as they stand: printable ASCII but the quote and the backslash, and DEL.
        [] {
            std::string plain;
            // Space to tilde is 95 characters, so 93 remain without the two that need escaping.
            for (char c = ' '; c <= '~'; ++c)
                if (c != '"' && c != '\\')
                    plain.push_back(c);
            return plain;
        }(),
        "\x7f",
        std::string(3000, 'x') + "\xfe",
    };
    for (const std::string& text : texts) {
        JsonWriter writer;
        writer.string(text);
        EXPECT_EQ(writer.take(), dumped(text)) << text;
    }
}

TEST(JsonWriter, WritesNumbersAndNullsAsTheLibraryDumpsThem) {
    // The minimum matters because its magnitude has no positive counterpart in 64 bits, so
    // negating it before writing digits would overflow.
    const std::int64_t integers[] = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t integer : integers) {
        JsonWriter writer;
        writer.integer(integer);
        EXPECT_EQ(writer.take(), dumped(integer));
    }
    // JSON cannot express NaN or infinity; the library dumps both as null, and the writer must do
    // the same.
    const double numbers[] = {1.5, -0.25,        1e300,
                              0.1, std::nan(""), std::numeric_limits<double>::infinity()};
    for (const double number : numbers) {
        JsonWriter writer;
        writer.number(number);
        EXPECT_EQ(writer.take(), dumped(number)) << number;
    }
}

struct Document {
    const char* name;
    // Called twice for each document, so it must write the same calls each time and keep no state
    // of its own.
    std::function<void(JsonWriter&)> write;
    json expected;
};

TEST(JsonWriter, SeparatesMembersAndElementsAtEveryDepth) {
    const Document documents[] = {
        {"empty object",
         [](JsonWriter& w) {
             w.begin_object();
             w.end_object();
         },
         json::object()},
        {"empty array",
         [](JsonWriter& w) {
             w.begin_array();
             w.end_array();
         },
         json::array()},
        {"nested empties",
         [](JsonWriter& w) {
             // A comma is due after a closed sibling but not after an opening bracket: the object
             // follows `[]` and needs one, while the 1 opens its array and does not. Closing an
             // inner array must bring back the outer level's state.
             w.begin_array();
             w.begin_array();
             w.end_array();
             w.begin_object();
             w.end_object();
             w.begin_array();
             w.integer(1);
             w.begin_array();
             w.integer(2);
             w.end_array();
             w.end_array();
             w.end_array();
         },
         json::parse("[[],{},[1,[2]]]")},
        {"members of every kind",
         [](JsonWriter& w) {
             w.begin_object();
             w.key("a");
             w.begin_object();
             w.key("b");
             w.begin_array();
             w.end_array();
             w.end_object();
             w.key("c");
             w.null();
             w.key("d");
             // An absent value still completes its key, as `"d":null`; leaving it out would put
             // two keys in a row.
             w.string_or_null(std::nullopt);
             w.key("e");
             w.string_or_null(std::string("set"));
             w.key("f");
             w.integer_or_null(std::nullopt);
             w.key("g");
             w.integer_or_null(7);
             w.end_object();
         },
         json::parse(R"({"a":{"b":[]},"c":null,"d":null,"e":"set","f":null,"g":7})")},
        {"objects in an array",
         [](JsonWriter& w) {
             w.begin_array();
             // Every object starts without a comma before its first key, although the previous one
             // ended with several members written.
             for (int i = 0; i < 3; ++i) {
                 w.begin_object();
                 w.key("i");
                 w.integer(i);
                 w.key("s");
                 w.string("x");
                 w.end_object();
             }
             w.end_array();
         },
         json::parse(R"([{"i":0,"s":"x"},{"i":1,"s":"x"},{"i":2,"s":"x"}])")},
    };
    for (const Document& document : documents) {
        JsonWriter writer;
        document.write(writer);
        const std::string text = writer.take();
        // Malformed output, such as a missing comma, makes the parse throw, which also fails the
        // test.
        EXPECT_EQ(json::parse(text), document.expected) << document.name << ": " << text;
        // Each document starts afresh after the last was taken.
        document.write(writer);
        // Compared as text this time, so leftover content or separator state from the first pass
        // would show.
        EXPECT_EQ(writer.take(), text) << document.name;
    }
}

} // namespace
} // namespace orvane::server
