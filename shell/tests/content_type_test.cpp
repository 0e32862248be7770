/*
 * Feeds pairs of file content and path through content_type and checks which MIME type comes back.
 * The cases pin an order of decisions: an .svg path is settled first, then the leading bytes are
 * matched against known signatures, then the extension is looked up, and text/html remains for
 * paths that match nothing. Each TypeCase row becomes its own named test through the single
 * parameterised body.
 */
#include "core/pages/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using namespace std::string_literals;

// The s suffix keeps the NUL bytes. Built from a plain char pointer, the string would end at the
// first \0, after 8 of its 16 bytes.
const std::string k_png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;

struct TypeCase {
    const char* name;
    std::string content;
    std::string path;
    std::string expected;
};

class ContentType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, IsDecidedBySignatureThenExtension) {
    const TypeCase& c = GetParam();
    EXPECT_EQ(content_type(c.content, c.path), c.expected);
}

// In the Mp4BySignature row the literal is split after \x18 because the f of ftyp is a hex digit
// and would be read into the escape. RIFF content is told apart by the four letters at offset 8,
// so ABCD there falls through to the .css extension. Three bytes of a PNG header match no
// signature, and .png then yields text/html.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentType,
    ::testing::Values(
        TypeCase{"PngLogo", k_png, "/logo.png", "image/png"},
        TypeCase{"SignatureBeatsExtension", "\xff\xd8\xff\xe0"s, "/photo.txt", "image/jpeg"},
        TypeCase{"SvgSkipsSignatures", k_png, "/favicon.svg", "image/svg+xml"},
        TypeCase{"SvgText", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "/favicon.svg",
                 "image/svg+xml"},
        TypeCase{"Script", "export const a = 1;", "/assets/main-9SvOdlnh.js", "text/javascript"},
        TypeCase{"ModuleWorker", "self.onmessage = null;", "/assets/pdf.worker.min.mjs",
                 "text/javascript"},
        TypeCase{"StyleSheet", "body{margin:0}", "/assets/main.css", "text/css"},
        TypeCase{"Page", "<!doctype html>", "/index.html", "text/html"},
        TypeCase{"ClientRouteIsHtml", "<!doctype html>", "/login", "text/html"},
        TypeCase{"RootIsHtml", "<!doctype html>", "", "text/html"},
        TypeCase{"UnknownExtensionIsHtml", "data", "/notes.xyz", "text/html"},
        TypeCase{"Json", "{}", "/manifest.json", "application/json"},
        TypeCase{"JsonLd", "{}", "/site.jsonld", "application/ld+json"},
        TypeCase{"Csv", "a,b", "/table.csv", "text/csv"},
        TypeCase{"Rtf", "{\\rtf1}", "/doc.rtf", "application/rtf"},
        TypeCase{"Text", "hello", "/robots.txt", "text/plain"},
        TypeCase{"Binary", "plain", "/blob.bin", "application/octet-stream"},
        TypeCase{"IcoByExtension", "not an icon", "/favicon.ico", "image/vnd.microsoft.icon"},
        TypeCase{"IcoBySignature", "\0\0\1\0\1\0"s, "/favicon", "image/vnd.microsoft.icon"},
        TypeCase{"Mp4ByExtension", "", "/clip.mp4", "video/mp4"},
        TypeCase{"Mp4BySignature",
                 "\0\0\0\x18"
                 "ftypisom"s,
                 "/clip", "video/mp4"},
        TypeCase{"Webp", "RIFF\0\0\0\0WEBPVP8 "s, "/image", "image/webp"},
        TypeCase{"Wave", "RIFF\0\0\0\0WAVEfmt "s, "/sound", "audio/x-wav"},
        TypeCase{"RiffOfUnknownKind", "RIFF\0\0\0\0ABCD"s, "/thing.css", "text/css"},
        TypeCase{"Gzip", "\x1f\x8b\x08\0"s, "/archive", "application/gzip"},
        TypeCase{"Woff2", "wOF2\0\1\0\0"s, "/font", "font/woff2"},
        TypeCase{"Pdf", "%PDF-1.7", "/doc", "application/pdf"},
        TypeCase{"TooShortForSignature", "\x89PN", "/logo.png", "text/html"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace orvane
