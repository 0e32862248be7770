/*
 * Checks the streaming parser for multipart forms, which takes a body in pieces and hands each
 * part to a sink as it goes. A collecting sink gathers the parts, and one helper creates the
 * parser, feeds the pieces in order and finishes, so the same body can be cut anywhere and
 * compared. Tables of malformed forms, file names and content types cover the refusals and the
 * cleaning of names. A parse needs its finish call, since only that tells the parser that no more
 * bytes follow.
 */
#include "http/multipart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::server::multipart {
namespace {

// The bodies in the tests spell out the delimiter "--XyZ" by hand, so a new boundary has to be
// changed there too.
constexpr std::string_view k_form_type = "multipart/form-data; boundary=XyZ";

struct CollectedPart {
    PartHeaders headers;
    std::string body;
};

// Relies on the parser's order of calls: part_data appends to the last part, so begin_part has to
// come first. The ends are counted apart from the parts, so a part that was begun and never ended
// shows as a difference.
class CollectingSink : public PartSink {
  public:
    Outcome<void> begin_part(const PartHeaders& headers) override {
        parts.push_back({headers, {}});
        return {};
    }
    Outcome<void> part_data(std::string_view bytes) override {
        // Appends, because one body may arrive in several pieces when the input is cut inside it.
        parts.back().body.append(bytes);
        return {};
    }
    Outcome<void> end_part() override {
        ++ended;
        return {};
    }
    std::vector<CollectedPart> parts;
    int ended = 0;
};

// The closing line break belongs to the next delimiter and not to the body, so the caller has to
// go on with "--XyZ". Nothing is escaped: a quote in a name would end the value early.
std::string file_part(std::string_view name, std::string_view filename, std::string_view type,
                      std::string_view body) {
    return "--XyZ\r\nContent-Disposition: form-data; name=\"" + std::string(name) +
           "\"; filename=\"" + std::string(filename) + "\"\r\nContent-Type: " + std::string(type) +
           "\r\n\r\n" + std::string(body) + "\r\n";
}

// The first body holds a line break followed by "--Xy", the beginning of a delimiter that then
// turns out to be data. The parser has to hold such bytes back until it can tell, and then hand
// them over unchanged.
const std::string two_parts =
    file_part("file", "a.png", "image/png", "\x89PNG\r\n--Xy not yet") +
    "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--XyZ--\r\n";

// The cuts are offsets in rising order, none past the end. The end is added as the last one, so
// {3} on ten bytes feeds 3 and then 7, and no cuts at all feed the body whole.
Outcome<void> parse_in_chunks(std::string_view body, std::vector<std::size_t> cuts,
                              CollectingSink& sink, Limits limits = {}) {
    auto parser = Parser::create(k_form_type, sink, limits);
    if (!parser)
        return parser.error();
    std::size_t start = 0;
    cuts.push_back(body.size());
    for (std::size_t cut : cuts) {
        // The first refusal ends the run with its own error, and finish is not called after it.
        if (auto fed = parser->feed(body.substr(start, cut - start)); !fed)
            return fed;
        start = cut;
    }
    // Only here can a form that stops short be told from one whose next piece is still to come.
    return parser->finish();
}

// A failed ASSERT leaves this helper only, not the calling test; it keeps the indexing below
// within the list.
void expect_two_parts(const CollectingSink& sink) {
    ASSERT_EQ(sink.parts.size(), 2u);
    EXPECT_EQ(sink.ended, 2);
    EXPECT_EQ(sink.parts[0].headers.name, "file");
    EXPECT_EQ(sink.parts[0].headers.filename, "a.png");
    EXPECT_EQ(sink.parts[0].headers.content_type, "image/png");
    EXPECT_EQ(sink.parts[0].body, "\x89PNG\r\n--Xy not yet");
    EXPECT_EQ(sink.parts[1].headers.name, "note");
    EXPECT_FALSE(sink.parts[1].headers.filename.has_value());
    EXPECT_EQ(sink.parts[1].body, "hello");
}

TEST(MultipartParser, SameResultWhateverOffsetTheBodyIsSplitAt) {
    // Runs from 0 up to and including the size, so an empty first piece and an empty last piece
    // are tried as well.
    for (std::size_t cut = 0; cut <= two_parts.size(); ++cut) {
        SCOPED_TRACE("split at " + std::to_string(cut));
        CollectingSink sink;
        ASSERT_TRUE(parse_in_chunks(two_parts, {cut}, sink));
        expect_two_parts(sink);
    }
}

TEST(MultipartParser, ByteAtATime) {
    std::vector<std::size_t> cuts;
    // Stops before the size, because the helper adds that offset itself.
    for (std::size_t i = 1; i < two_parts.size(); ++i)
        cuts.push_back(i);
    CollectingSink sink;
    ASSERT_TRUE(parse_in_chunks(two_parts, cuts, sink));
    expect_two_parts(sink);
}

TEST(MultipartParser, PreambleAndEpilogueAreIgnored) {
    CollectingSink sink;
    // The preamble ends in a line break because a delimiter counts only at the start of a line.
    ASSERT_TRUE(
        parse_in_chunks("ignored preamble\r\n" + two_parts + "trailing epilogue", {}, sink));
    expect_two_parts(sink);
}

TEST(MultipartParser, EmptyFileBody) {
    CollectingSink sink;
    ASSERT_TRUE(
        parse_in_chunks(file_part("file", "empty.txt", "text/plain", "") + "--XyZ--", {}, sink));
    // A part without content still has to be begun, so that an empty file is not taken for a
    // missing one.
    ASSERT_EQ(sink.parts.size(), 1u);
    EXPECT_EQ(sink.parts[0].body, "");
}

struct BadForm {
    const char* label;
    std::string body;
};

class MultipartRefuses : public testing::TestWithParam<BadForm> {};

TEST_P(MultipartRefuses, TheForm) {
    CollectingSink sink;
    auto outcome = parse_in_chunks(GetParam().body, {}, sink);
    // Has to stop the test here, since there is no error to look at when the parse succeeds.
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().status, 400);
}

// The first five forms could still become valid if more bytes came, so only finish can refuse
// them. The others break a rule in what was already sent: junk after a boundary, a missing or
// wrong disposition, a broken header line or too many header bytes.
INSTANTIATE_TEST_SUITE_P(
    BadForms, MultipartRefuses,
    testing::Values(
        BadForm{"missing final boundary", file_part("file", "a.txt", "text/plain", "abc")},
        BadForm{"body cut inside a part",
                "--XyZ\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nab"},
        BadForm{"headers never end", "--XyZ\r\nContent-Disposition: form-data; name=\"f\"\r\n"},
        BadForm{"empty body", ""}, BadForm{"no boundary at all", "just some text"},
        BadForm{"junk after boundary", "--XyZjunk\r\n\r\n--XyZ--"},
        BadForm{"part without disposition",
                "--XyZ\r\nContent-Type: text/plain\r\n\r\nx\r\n--XyZ--"},
        BadForm{"disposition not form-data",
                "--XyZ\r\nContent-Disposition: attachment; name=\"f\"\r\n\r\nx\r\n--XyZ--"},
        BadForm{"part without a name",
                "--XyZ\r\nContent-Disposition: form-data\r\n\r\nx\r\n--XyZ--"},
        BadForm{"unterminated quote",
                "--XyZ\r\nContent-Disposition: form-data; name=\"f\r\n\r\nx\r\n--XyZ--"},
        BadForm{"header line without colon",
                "--XyZ\r\nContent-Disposition: form-data; name=\"f\"\r\nbogus\r\n\r\nx\r\n--XyZ--"},
        BadForm{"huge part headers",
                "--XyZ\r\nContent-Disposition: form-data; name=\"f\"\r\nX-Pad: " +
                    std::string(20000, 'a') + "\r\n\r\nx\r\n--XyZ--"}),
    [](const testing::TestParamInfo<BadForm>& info) {
        // Test names may not contain blanks or hyphens, so "missing final boundary" becomes
        // missing_final_boundary. Labels must stay distinct after this change, because gtest needs
        // unique names.
        std::string name = info.param.label;
        // The cast matters: std::isalnum is undefined for a negative char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MultipartParser, HugeHeadersAreRefusedBeforeTheyEnd) {
    CollectingSink sink;
    auto parser = Parser::create(k_form_type, sink);
    ASSERT_TRUE(parser);
    ASSERT_TRUE(parser->feed("--XyZ\r\nContent-Disposition: form-data; name=\"f\"\r\nX-Pad: "));
    // A new Outcome<void> counts as success, which lets the loop start. The header line never
    // ends, so the parser has to refuse somewhere within the 100,000 bytes and not go on
    // collecting them.
    Outcome<void> fed;
    for (int i = 0; i < 100 && fed; ++i)
        fed = parser->feed(std::string(1000, 'a'));
    ASSERT_FALSE(fed);
    // A part is announced only when its headers are complete, so the sink has heard nothing.
    EXPECT_TRUE(sink.parts.empty());
}

TEST(MultipartParser, PartCountIsLimited) {
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += file_part("f", "x.txt", "text/plain", "x");
    many += "--XyZ--";
    CollectingSink sink;
    EXPECT_FALSE(
        parse_in_chunks(many, {}, sink, Limits{.max_header_bytes = 8192, .max_parts = 16}));
    // The limit is inclusive: the same twenty parts fail with a limit of 16 and pass with a limit
    // of 20.
    CollectingSink enough;
    EXPECT_TRUE(
        parse_in_chunks(many, {}, enough, Limits{.max_header_bytes = 8192, .max_parts = 20}));
    EXPECT_EQ(enough.parts.size(), 20u);
}

TEST(MultipartParser, SinkRefusalStopsTheParse) {
    // Parts are still begun as usual; the refusal comes with the first piece of content.
    class Refusing : public CollectingSink {
        Outcome<void> part_data(std::string_view) override { return refuse(413, "too big"); }
    } sink;
    auto outcome = parse_in_chunks(two_parts, {}, sink);
    ASSERT_FALSE(outcome);
    // The status chosen by the sink comes through as it is and is not turned into the 400 of a
    // malformed form.
    EXPECT_EQ(outcome.error().status, 413);
}

struct FilenameCase {
    const char* disposition;
    const char* filename;
};

class MultipartFilename : public testing::TestWithParam<FilenameCase> {};

TEST_P(MultipartFilename, IsCleaned) {
    auto headers =
        parse_part_headers(std::string("Content-Disposition: ") + GetParam().disposition);
    ASSERT_TRUE(headers) << headers.error().text;
    EXPECT_EQ(headers->filename, GetParam().filename);
}

// Only the last component of a path is kept, with either kind of slash. In quoted values a
// backslash escapes the next character, so the doubled ones stand for one each. filename* wins
// over filename and is percent-decoded, giving C3 AF for the accented letter. The invalid byte FF
// becomes the replacement character EF BF BD, and the control byte 01 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, MultipartFilename,
    testing::Values(
        FilenameCase{"form-data; name=\"file\"; filename=\"report.pdf\"", "report.pdf"},
        FilenameCase{"form-data; name=file; filename=plain.txt", "plain.txt"},
        FilenameCase{"form-data; name=\"file\"; filename=\"../../etc/passwd\"", "passwd"},
        FilenameCase{"form-data; name=\"file\"; filename=\"C:\\\\Users\\\\a\\\\b.doc\"", "b.doc"},
        FilenameCase{"form-data; name=\"file\"; filename=\"say \\\"hi\\\".txt\"", "say \"hi\".txt"},
        FilenameCase{
            "form-data; name=\"file\"; filename=\"x.txt\"; filename*=UTF-8''na%C3%AFve.txt",
            "na\xC3\xAFve.txt"},
        FilenameCase{"form-data; name=\"file\"; filename=\"bad\xff\x01.txt\"",
                     "bad\xEF\xBF\xBD.txt"}));

struct BoundaryCase {
    const char* content_type;
    const char* boundary; // nullptr: refused
};

class MultipartBoundary : public testing::TestWithParam<BoundaryCase> {};

TEST_P(MultipartBoundary, FromContentType) {
    auto boundary = boundary_from_content_type(GetParam().content_type);
    if (GetParam().boundary == nullptr) {
        EXPECT_FALSE(boundary);
    } else {
        ASSERT_TRUE(boundary);
        EXPECT_EQ(*boundary, GetParam().boundary);
    }
}

// The media type and the parameter name match in any case, while the value keeps its own. A quoted
// boundary may hold a blank inside but not at its end, and 71 characters are one more than the
// standard allows.
INSTANTIATE_TEST_SUITE_P(
    ContentTypes, MultipartBoundary,
    testing::Values(BoundaryCase{"multipart/form-data; boundary=----WebKitFormBoundaryAbC",
                                 "----WebKitFormBoundaryAbC"},
                    BoundaryCase{"Multipart/Form-Data; charset=utf-8; BOUNDARY=\"a b\"", "a b"},
                    BoundaryCase{"multipart/form-data", nullptr},
                    BoundaryCase{"multipart/form-data; boundary=", nullptr},
                    BoundaryCase{"multipart/mixed; boundary=abc", nullptr},
                    BoundaryCase{"application/json", nullptr},
                    BoundaryCase{"multipart/form-data; boundary=\"ends with space \"", nullptr},
                    BoundaryCase{
                        "multipart/form-data; boundary=\"" /* 71 chars */
                        "12345678901234567890123456789012345678901234567890123456789012345678901\"",
                        nullptr}));

} // namespace
} // namespace orvane::server::multipart
