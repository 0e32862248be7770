/*
 * Checks that a multipart upload ends either as one file on disk or as an error with nothing left
 * behind. The tests build bodies from part() and the closing delimiter, feed them to a reader in
 * pieces of a chosen size, and then ask for the result with finish(). The spool folder is listed
 * at each stage, because the file's lifetime is tied to the UploadedFile that finish() returns.
 */
#include "http/upload_form.h"

#include "support/service_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::server {
namespace {

constexpr std::string_view k_form_type = "multipart/form-data; boundary=XyZ";

std::string part(std::string_view name, std::string_view filename, std::string_view body) {
    // An empty filename leaves the parameter out altogether, which makes an ordinary form field,
    // or the "file without a name" case when the part is called "file".
    const std::string disposition =
        filename.empty() ? "" : "; filename=\"" + std::string(filename) + "\"";
    return "--XyZ\r\nContent-Disposition: form-data; name=\"" + std::string(name) + "\"" +
           disposition + "\r\nContent-Type: text/plain\r\n\r\n" + std::string(body) + "\r\n";
}

// The closing delimiter is kept apart from part() so that a test can leave it off and imitate a
// body that was cut short.
const std::string end = "--XyZ--\r\n";

class UploadForm : public ::testing::Test {
  protected:
    // What is in the spool folder now.
    std::vector<std::string> spooled() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Feeds `body` in pieces of `piece` bytes, stopping once the reader refuses for size.
    Outcome<UploadedFile> read(std::string_view body, std::size_t piece,
                               std::uint64_t max_bytes = 1024) {
        // The reader ends with this call, so a returned UploadedFile has to keep its spooled file
        // alive by itself.
        UploadFormReader reader(k_form_type, m_folder.path(), max_bytes);
        for (std::size_t at = 0; at < body.size(); at += piece) {
            reader.feed(body.substr(at, piece));
            if (auto too_large = reader.too_large())
                return *too_large;
        }
        return reader.finish();
    }

    // The test framework builds a new fixture for each test, so files from one test can't show up
    // in another's listing.
    testing::TempFolder m_folder;
};

TEST_F(UploadForm, TheFilePartGoesToDiskWholeHoweverTheBodyIsSplit) {
    // The content holds "\r\n--Xy", the start of the real delimiter "\r\n--XyZ". The reader has to
    // notice the mismatch and still write those bytes out, even when they arrive one at a time.
    const std::string content = "line one\r\n--Xy is not the boundary\r\nline three";
    const std::string body = part("note", "", "skipped") + part("file", "notes.txt", content) + end;
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, body.size()}) {
        auto file = read(body, piece);
        ASSERT_TRUE(file) << file.error().text;
        EXPECT_EQ(file->file_name, "notes.txt");
        EXPECT_EQ(file->reported_type, "text/plain");
        EXPECT_EQ(file->content.size(), content.size());
        EXPECT_EQ(*file->content.read(), content) << "pieces of " << piece;
        EXPECT_EQ(*file->content.read(4), "line");
        // The count stays at one across the loop because the previous round's `file` was
        // destroyed, and its spooled file with it, at the end of that round.
        EXPECT_EQ(spooled().size(), 1u);
    }
    EXPECT_TRUE(spooled().empty()) << "each file went with its UploadedFile";
}

TEST_F(UploadForm, AFileOfExactlyTheLimitPasses) {
    auto file = read(part("file", "a.txt", std::string(1024, 'a')) + end, 100);
    ASSERT_TRUE(file) << file.error().text;
    EXPECT_EQ(file->content.size(), 1024u);
}

TEST_F(UploadForm, AFileOverTheLimitIsRefusedAsSoonAsItCrossesItAndLeavesNothing) {
    // The body would go on far beyond the limit; reading stops at the piece that crosses it.
    const std::string body = part("file", "big.txt", std::string(100'000, 'a')) + end;
    UploadFormReader reader(k_form_type, m_folder.path(), 1024);
    std::size_t fed = 0;
    while (!reader.too_large() && fed < body.size()) {
        reader.feed(std::string_view(body).substr(fed, 512));
        fed += 512;
    }
    ASSERT_TRUE(reader.too_large());
    // The part header takes 100 bytes. Two pieces bring 1024 - 100 = 924 bytes of content, still
    // allowed; the third brings 1436, over 1024, so feeding stops at 1536.
    EXPECT_LT(fed, 2048u);
    EXPECT_EQ(reader.too_large()->status, 413);
    EXPECT_EQ(reader.too_large()->text,
              "\"big.txt\" is too large — attachments are limited to 1.0 KB.");
    // The reader is still alive here, so the partial file has to go at the refusal and not only
    // when the reader is destroyed.
    EXPECT_TRUE(spooled().empty());
    EXPECT_FALSE(reader.finish());
}

TEST_F(UploadForm, RefusedFormsLeaveNothingOnDisk) {
    struct Case {
        const char* label;
        std::string body;
        const char* error;
    };
    const std::vector<Case> cases{
        {"cut off before its end", part("file", "a.txt", "abc"), k_unreadable_upload},
        {"broken part header", "--XyZ\r\nno colon here\r\n\r\nx\r\n" + end, k_unreadable_upload},
        {"no file part", part("note", "", "hi") + end, "No file was uploaded."},
        {"two files", part("file", "a.txt", "a") + part("file", "b.txt", "b") + end,
         "Upload one file at a time."},
        {"a file without a name", part("file", "", "a") + end, "The upload has no file name."},
    };
    // Pieces of three bytes split delimiters and headers, and the bodies are far below the default
    // limit of 1024, so none of these errors is about size.
    for (const Case& c : cases) {
        auto file = read(c.body, 3);
        ASSERT_FALSE(file) << c.label;
        EXPECT_EQ(file.error().text, c.error) << c.label;
        EXPECT_TRUE(spooled().empty()) << c.label;
    }
}

TEST_F(UploadForm, AnotherContentTypeIsRefusedInOneSentence) {
    UploadFormReader reader("application/json", m_folder.path(), 1024);
    // Feeding a reader with the wrong content type has to be harmless, as the refusal is read from
    // finish().
    reader.feed("{}");
    auto file = reader.finish();
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().text, k_unreadable_upload);
}

} // namespace
} // namespace orvane::server
