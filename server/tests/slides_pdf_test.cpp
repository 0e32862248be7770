/*
 * Checks the conversion of presentations to PDF, both by calling it directly and through the
 * attachment preview route. A shell script named soffice is placed first on PATH, so the real
 * process handling runs while the test decides what the converter does. The script logs its
 * arguments and HOME to files, which the tests read afterwards. PATH belongs to the whole process,
 * so it has to be put back after each test.
 */
#include "media/slides_pdf.h"

#include "support/service_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chat_test_app.h"

namespace orvane::server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that is missing or empty gives an empty string, so a log that was never written shows up
// as a failed comparison.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in for the converter, first on PATH: it records its arguments and its HOME, then
// behaves as `body` says.
class FakeConverter : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv changes the variable. The old folders stay on PATH after the new one, since
        // the scripts need tools such as basename and mkdir.
        m_old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (m_bin.path().string() + ":" + m_old_path).c_str(), 1);
        // The name holds spaces and shell syntax. If it were ever run as part of a command line, a
        // file named "pwned" would appear, which a test looks for.
        m_source = m_files.path() / "deck $(touch pwned); rm -rf ~.bin";
        std::ofstream(m_source) << "PK\x03\x04 slides";
    }
    void TearDown() override { ::setenv("PATH", m_old_path.c_str(), 1); }

    // May be called several times in one test, as each call overwrites the script. The logs are
    // rewritten on each run with one argument per line, so they describe the latest run.
    void install(const std::string& body) {
        const fs::path script = m_bin.path() / "soffice";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$@\" > '" << log().string() << "'\n"
                              << "printf '%s' \"$HOME\" > '" << home_log().string() << "'\n"
                              << body;
        // The stream above is a temporary, so the script is written out and closed before it
        // becomes executable and is started.
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path log() const { return m_files.path() / "arguments.log"; }
    fs::path home_log() const { return m_files.path() / "home.log"; }

    testing::TempFolder m_bin;
    testing::TempFolder m_files;
    fs::path m_source;
    std::string m_old_path;
};

// Writes a PDF named after the input into the folder after --outdir.
const std::string k_writes_pdf = R"(
while [ "$1" != "--outdir" ]; do shift; done
out="$2"; input="$3"
name=$(basename "$input"); name="${name%.*}"
mkdir -p "$out" && printf '%%PDF-1.4 slides\n' > "$out/$name.pdf"
)";

TEST_F(FakeConverter, ConvertsFromAFixedNameInAPrivateFolderWithItsOwnProfile) {
    install(k_writes_pdf);
    auto pdf = slides_to_pdf(m_source, "pptx");
    ASSERT_TRUE(pdf) << pdf.error().text;
    EXPECT_EQ(*pdf, "%PDF-1.4 slides\n");

    const std::string arguments = read_text(log());
    // The private folder is made during the conversion, so its path can only be learned from the
    // HOME that the script saw.
    const fs::path home = read_text(home_log());
    EXPECT_NE(arguments.find("--headless\n"), std::string::npos);
    EXPECT_NE(arguments.find("-env:UserInstallation=file://" + (home / "profile").string()),
              std::string::npos);
    EXPECT_NE(arguments.find((home / "slides.pptx").string()), std::string::npos);
    EXPECT_EQ(arguments.find("touch"), std::string::npos) << "the stored name never reaches it";
    EXPECT_FALSE(fs::exists(home)) << "the private folder is removed afterwards";
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeConverter, WhateverGoesWrongThereIsNoPreview) {
    struct Case {
        const char* label;
        std::string body;
        std::string extension;
    };
    // The third script writes to the expected name, slides.pdf, but the content is not a PDF. The
    // last case has a working converter, so its refusal comes from the extension alone.
    const std::vector<Case> cases{
        {"it fails", "exit 1\n", "ppt"},
        {"it writes no PDF", "exit 0\n", "pptx"},
        {"it writes something else", R"(
while [ "$1" != "--outdir" ]; do shift; done
mkdir -p "$2" && echo not a pdf > "$2/slides.pdf"
)",
         "pptx"},
        {"not a presentation", k_writes_pdf, "docx"},
    };
    for (const Case& c : cases) {
        install(c.body);
        auto pdf = slides_to_pdf(m_source, c.extension);
        ASSERT_FALSE(pdf) << c.label;
        EXPECT_EQ(pdf.error().status, 404) << c.label;
    }
}

TEST_F(FakeConverter, AConverterThatTakesTooLongIsStoppedWithItsHelpers) {
    const fs::path marker = m_files.path() / "helper-still-running";
    // The background helper would create the marker after 2 seconds, while the script itself would
    // run for 30. The 300 ms limit passed below ends before either.
    install("(sleep 2; touch '" + marker.string() + "') &\nsleep 30\n");
    const auto started = std::chrono::steady_clock::now();
    auto pdf = slides_to_pdf(m_source, "pptx", 300ms);
    EXPECT_FALSE(pdf);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Waits past the helper's 2 seconds. Without this pause the marker would be missing even if
    // the helper were still running.
    std::this_thread::sleep_for(2500ms);
    EXPECT_FALSE(fs::exists(marker)) << "the whole process group was stopped";
}

TEST_F(FakeConverter, APresentationPreviewsAsPdfConvertedOnceAndGoesWithItsFile) {
    const fs::path runs = m_files.path() / "runs";
    // Adds a line to the file on each run, so the number of lines equals the number of
    // conversions.
    install("echo run >> '" + runs.string() + "'\n" + k_writes_pdf);
    chat::testing_support::ChatTestApp app;
    const auto uploaded =
        app.upload("/api/chat/attachments/upload", "Priya", "Quarterly deck.pptx",
                   "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                   "PK\x03\x04 slides");
    ASSERT_EQ(uploaded.status, 201) << uploaded.body;
    const std::string preview =
        "/api/chat/attachments/" + uploaded.json["data"]["id"].get<std::string>() + "/preview";
    for (int time = 0; time < 2; ++time) {
        const auto reply = app.call(http::verb::get, preview, "Priya");
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body, "%PDF-1.4 slides\n");
        EXPECT_EQ(reply.content_type(), "application/pdf");
        // The download name comes from the uploaded one, with the space percent-encoded and the
        // extension changed to pdf.
        EXPECT_NE(reply.headers[http::field::content_disposition].find("Quarterly%20deck.pdf"),
                  std::string::npos);
    }
    EXPECT_EQ(read_text(runs), "run\n") << "the second preview came from the kept PDF";

    const auto removed = app.call(
        http::verb::delete_,
        "/api/chat/attachments/" + uploaded.json["data"]["id"].get<std::string>(), "Priya");
    ASSERT_EQ(removed.status, 200);
    // An entry left here could be the upload or the PDF kept for its preview; both must go with
    // the attachment.
    for (const auto& entry : fs::directory_iterator(app.folder() / "files"))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(SlidesToPdf, AMissingConverterMeansNoPreview) {
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH is set to this empty folder alone, so a converter installed on the machine cannot be
    // found either.
    testing::TempFolder empty;
    const fs::path source = empty.path() / "deck.bin";
    std::ofstream(source) << "PK\x03\x04";
    ::setenv("PATH", empty.path().c_str(), 1);
    // The result is stored and checked after PATH is restored, because a failing ASSERT leaves the
    // test at once and would skip the restoring.
    auto pdf = slides_to_pdf(source, "pptx");
    ::setenv("PATH", old_path.c_str(), 1);
    ASSERT_FALSE(pdf);
    EXPECT_EQ(pdf.error().status, 404);
}

} // namespace
} // namespace orvane::server
