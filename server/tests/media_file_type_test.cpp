/*
 * Checks which attachments are accepted, under which type, and how their limits are worded. One
 * table feeds a file name, a reported type and an installer permission to resolve_attachment_type;
 * another feeds a type and the leading bytes of a file to content_matches_type. Plain tests then
 * pin the limits of two roles and the text of sizes. The cases share no state, so a new rule is
 * usually one more row in a table.
 */
#include "http/upload_form.h"
#include "media/file_type.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

// The pointers are given string literals, which live as long as the program, so the copies that
// gtest keeps of each row stay valid.
struct TypeCase {
    const char* file_name;
    const char* reported;
    Installers installers;
    const char* expected; // nullptr: refused
};

class ResolveAttachmentType : public testing::TestWithParam<TypeCase> {};

TEST_P(ResolveAttachmentType, Decides) {
    const TypeCase& c = GetParam();
    auto type = resolve_attachment_type(c.file_name, c.reported, c.installers);
    // The null case needs its own branch, since the comparison below would read the null pointer
    // as text.
    if (c.expected == nullptr) {
        // The dereference is evaluated only when the expectation fails, which is when there is a
        // value to print.
        EXPECT_FALSE(type.has_value()) << *type;
    } else {
        // The optional itself is compared, so an unexpected refusal shows as a mismatch instead of
        // being dereferenced.
        EXPECT_EQ(type, c.expected);
    }
}

constexpr auto k_refused = Installers::Refused;
constexpr auto k_allowed = Installers::Allowed;

// A known extension wins over the reported type: setup.exe reported as a PDF is refused without
// the installer permission and is an executable with it. Where the name tells nothing, as with
// ".pdf" (a bare name, not an extension) or "data.bin", the reported type decides, whatever its
// case. README and License count as whole names once outer blanks are dropped, so README.rst is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveAttachmentType,
    testing::Values(TypeCase{"notes.md", "application/octet-stream", k_refused, "text/markdown"},
                    TypeCase{"notes.md", "text/x-markdown", k_refused, "text/markdown"},
                    TypeCase{"README", "", k_refused, "text/plain"},
                    TypeCase{"  License ", "", k_refused, "text/plain"},
                    TypeCase{"README.rst", "", k_refused, nullptr},
                    TypeCase{"archive.zip", "application/zip", k_refused, nullptr},
                    TypeCase{"photo.heic", "image/heic", k_refused, nullptr},
                    TypeCase{"setup.exe", "application/pdf", k_refused, nullptr},
                    TypeCase{"setup.exe", "application/pdf", k_allowed,
                             "application/vnd.microsoft.portable-executable"},
                    TypeCase{"App.DMG", "", k_allowed, "application/x-apple-diskimage"},
                    TypeCase{".pdf", "", k_refused, nullptr},
                    TypeCase{".pdf", "application/pdf", k_refused, "application/pdf"},
                    TypeCase{
                        "report.docx", "application/x-zip-compressed", k_refused,
                        "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
                    TypeCase{"photo.PNG", "binary/octet-stream", k_refused, "image/png"},
                    TypeCase{"page.html", "text/html", k_refused, nullptr},
                    TypeCase{"data.bin", "IMAGE/PNG", k_refused, "image/png"}));

struct SniffCase {
    // A std::string and not a C string, because some signatures contain zero bytes.
    const char* type;
    std::string head;
    bool matches;
};

class ContentMatchesType : public testing::TestWithParam<SniffCase> {};

TEST_P(ContentMatchesType, BySignature) {
    EXPECT_EQ(content_matches_type(GetParam().type, GetParam().head), GetParam().matches);
}

using namespace std::string_literals;

// The s suffix keeps the full length of a literal, so the zero bytes in the RIFF and CSV rows
// reach the check. RIFF alone does not make a WebP image: the name after the four size bytes must
// match, and WAVE does not. Empty JSON passes, and a disk image passes with other content too.
// "\x7f" stands apart from "ELF" because E would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ContentMatchesType,
    testing::Values(SniffCase{"image/png", "\x89PNG\r\n\x1a\n...."s, true},
                    SniffCase{"image/png", "\xff\xd8\xff\xe0"s, false},
                    SniffCase{"image/jpeg", "\xff\xd8\xff\xe0"s, true},
                    SniffCase{"image/gif", "GIF89a.."s, true},
                    SniffCase{"image/webp", "RIFF\x10\0\0\0WEBPVP8 "s, true},
                    SniffCase{"image/webp", "RIFF\x10\0\0\0WAVE"s, false},
                    SniffCase{"application/pdf", "%PDF-1.7"s, true},
                    SniffCase{"application/pdf", "<html>"s, false},
                    SniffCase{"application/msword", "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"s, true},
                    SniffCase{"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                              "PK\x03\x04"s, true},
                    SniffCase{"text/plain", "plain words"s, true},
                    SniffCase{"text/csv", "a,b\0c"s, false},
                    SniffCase{"application/json", ""s, true},
                    SniffCase{"application/vnd.microsoft.portable-executable", "MZ\x90"s, true},
                    SniffCase{"application/vnd.microsoft.portable-executable",
                              "\x7f"
                              "ELF"s,
                              false},
                    SniffCase{"application/x-apple-diskimage", "anything"s, true}));

TEST(AttachmentLimits, ByRole) {
    auto super = attachment_limits_for_role("SUPER_ADMIN");
    EXPECT_EQ(super.installers, Installers::Allowed);
    // 150 * 1024 * 1024 bytes; the ordinary limit below is 25 * 1024 * 1024.
    EXPECT_EQ(super.max_bytes, 157'286'400u);
    auto user = attachment_limits_for_role("COMPANY_ADMIN");
    EXPECT_EQ(user.installers, Installers::Refused);
    EXPECT_EQ(user.max_bytes, 26'214'400u);
    EXPECT_EQ(user.label,
              "PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images");
    // The longer label is checked as the ordinary one plus a suffix, so both must go on listing
    // the same basic types.
    EXPECT_EQ(super.label, user.label + ", or installers (DMG, EXE, APK, DEB, RPM)");
}

TEST(FormatSize, AsTheClientShowsIt) {
    EXPECT_EQ(format_size(0), "0 B");
    EXPECT_EQ(format_size(1023), "1023 B");
    EXPECT_EQ(format_size(1536), "1.5 KB");
    // 1280 / 1024 is exactly 1.25, a tie that rounding to even would show as 1.2.
    EXPECT_EQ(format_size(1280), "1.3 KB"); // halves round up
    EXPECT_EQ(format_size(26'214'400), "25.0 MB");
    // One byte over the limit still rounds to 25.0 MB, so both figures in the sentence read alike.
    EXPECT_EQ(too_large_text("big.pdf", 26'214'401, 26'214'400),
              "\"big.pdf\" is 25.0 MB — attachments are limited to 25.0 MB.");
}

} // namespace
} // namespace orvane::server
