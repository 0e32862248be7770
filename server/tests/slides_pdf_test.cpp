/*
 * Runs slides_to_pdf, and the attachment preview route that depends on it, against scripted
 * converters and against an installed LibreOffice, checking both the PDF that comes back and what
 * the conversion could touch. One fixture puts a folder of shell scripts first on PATH, so a test
 * decides how `soffice` behaves while a spy logs each start. The other listens on a loopback port,
 * so that a fetch made by the converter would be noticed. Both skip their tests where bubblewrap
 * cannot create namespaces. PATH and other variables are changed for the whole process and put
 * back at scope end, so these tests must not run in parallel threads.
 */
#include "media/slides_pdf.h"

#include "support/presentation.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chat_test_app.h"

namespace orvane::server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, not an error. The /proc scan relies on
// that for entries without a command line and for processes that end meanwhile.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether bubblewrap can make its namespaces here; where it cannot, there are no previews.
bool sandbox_starts() {
    // A missing bwrap counts as "no" too, since the shell then exits with a non-zero status.
    return std::system("bwrap --unshare-all --die-with-parent --ro-bind / / true "
                       ">/dev/null 2>&1") == 0;
}

// An environment variable set for one scope.
class ScopedVariable {
  public:
    // Only the pointer to the name is kept, so the name must outlive this object; a string literal
    // does. The old value is copied before setenv, which may invalidate what getenv returned.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is removed again, because an empty value is not the same as
    // none to the programs started later.
    ~ScopedVariable() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the old value a second time, possibly over a newer one.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* m_name;
    // Empty when the variable did not exist before.
    std::optional<std::string> m_old;
};

// Whether any process on this machine has `text` in its command line.
bool process_running_with(const std::string& text) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string command_line = read_text(entry.path() / "cmdline");
        // The kernel separates arguments with NUL bytes. As spaces, they let `text` match across
        // arguments: `sleep`, `600.5` becomes "sleep 600.5 ".
        for (char& c : command_line)
            if (c == '\0')
                c = ' ';
        if (command_line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// A stand-in for the converter, first on PATH, run inside the real sandbox: it behaves as
// `body` says. Every conversion starts with prlimit, so a spy of that name, also first on
// PATH, counts the conversions before handing over to the real one.
class FakeConverter : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!sandbox_starts())
            GTEST_SKIP() << "bubblewrap cannot create namespaces here";
        // The spy calls the real program by its full path, since a bare `prlimit` would find the
        // spy again through PATH. With exec the real program takes over the shell's process, and
        // "$@" hands its arguments on unsplit.
        install_program("prlimit", "echo run >> '" + runs().string() + "'\nexec " +
                                       real_program("prlimit") + " \"$@\"\n");
        // The folder goes in front of the old PATH and does not replace it, because the scripts
        // still need basename, mkdir and the real bwrap.
        m_path.emplace("PATH", m_bin.path().string() + ":" + std::getenv("PATH"));
        // The name holds shell syntax that would create `pwned` if a shell ever expanded it. It
        // ends in .bin, so the right extension can come only from the argument passed to
        // slides_to_pdf.
        m_source = m_files.path() / "deck $(touch pwned); rm -rf ~.bin";
        std::ofstream(m_source) << "PK\x03\x04 slides";
    }

    static std::string real_program(const std::string& name) {
        for (const char* folder : {"/usr/bin", "/bin"})
            if (fs::exists(fs::path(folder) / name))
                return (fs::path(folder) / name).string();
        return name;
    }

    // Installing a name again overwrites the earlier script. The temporary stream is closed at the
    // end of its statement, which matters because running a file still open for writing can fail.
    void install_program(const std::string& name, const std::string& body) {
        const fs::path script = m_bin.path() / name;
        std::ofstream(script) << "#!/bin/sh\n" << body;
        fs::permissions(script, fs::perms::owner_all);
    }
    void install(const std::string& body) { install_program("soffice", body); }

    // Holds one "run" line per conversion started, and does not exist before the first one.
    fs::path runs() const { return m_files.path() / "runs"; }

    testing::TempFolder m_bin;
    testing::TempFolder m_files;
    fs::path m_source;
    // Declared last and so destroyed first: PATH stops naming m_bin before that folder object
    // goes. It stays empty when SetUp skips, and then there is nothing to restore.
    std::optional<ScopedVariable> m_path;
};

// Writes a PDF named after the input into the folder after --outdir.
const std::string k_writes_pdf = R"(
while [ "$1" != "--outdir" ]; do shift; done
out="$2"; input="$3"
name=$(basename "$input"); name="${name%.*}"
mkdir -p "$out" && printf '%%PDF-1.4 slides\n' > "$out/$name.pdf"
)";

// The report leaves the sandbox as the PDF itself. It starts with a PDF header line so that the
// result is accepted, and the assertions then search its text for lines that must or must not be
// there.
TEST_F(FakeConverter, ConvertsFromAFixedNameInAPrivateFolderWithItsOwnProfile) {
    // The PDF reports what the converter was given and what it could see and change.
    install("printf '%%PDF-1.4 slides\\n' > /tmp/report\n"
            "printf '%s\\n' \"$@\" >> /tmp/report\n"
            "printf 'home=%s\\n' \"$HOME\" >> /tmp/report\n"
            "printf 'secret=%s\\n' \"$ORVANE_TEST_SECRET\" >> /tmp/report\n"
            "[ -e '" +
            m_files.path().string() +
            "' ] && echo 'sees the service files' >> /tmp/report\n"
            "for input; do :; done\n"
            "[ -r \"$input\" ] && echo 'reads its input' >> /tmp/report\n"
            "echo changed >> \"$input\" 2>/dev/null && echo 'changed its input' >> /tmp/report\n"
            "while [ \"$1\" != \"--outdir\" ]; do shift; done\n"
            "cp /tmp/report \"$2/slides.pdf\"\n");
    testing::TempFolder temporary;
    // Points temporary files at a folder that starts empty, so anything the conversion leaves
    // behind shows in the is_empty check below.
    ScopedVariable tmpdir("TMPDIR", temporary.path().string());
    // Set in the calling process, where a converter that inherited the environment would see it.
    // The report then has "secret=" followed at once by a newline only if nothing came through.
    ScopedVariable secret("ORVANE_TEST_SECRET", "database-password");
    auto pdf = slides_to_pdf(m_source, "pptx");
    ASSERT_TRUE(pdf) << pdf.error().text;
    EXPECT_TRUE(pdf->starts_with("%PDF-1.4 slides\n"));

    const std::string& report = *pdf;
    const std::size_t home_at = report.find("home=");
    ASSERT_NE(home_at, std::string::npos) << report;
    // The value starts 5 characters after "home=" and ends before the newline. For "home=/x\n"
    // found at 0 the newline is at 7, so the length is 7 - 0 - 5 = 2, giving "/x".
    const fs::path home = report.substr(home_at + 5, report.find('\n', home_at) - home_at - 5);
    EXPECT_NE(report.find("--headless\n"), std::string::npos);
    // The expected profile is built from the home the converter reported, so the test does not
    // depend on how the private folder is named.
    EXPECT_NE(report.find("-env:UserInstallation=file://" + (home / "profile").string()),
              std::string::npos);
    EXPECT_NE(report.find("slides.pptx\n"), std::string::npos);
    EXPECT_NE(report.find("reads its input"), std::string::npos) << report;
    EXPECT_EQ(report.find("changed its input"), std::string::npos) << report;
    EXPECT_EQ(report.find("sees the service files"), std::string::npos) << report;
    EXPECT_NE(report.find("secret=\n"), std::string::npos) << "the service's environment stays out";
    EXPECT_EQ(report.find("touch"), std::string::npos) << "the stored name never reaches it";
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "the private folder is removed afterwards";
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(read_text(m_source), "PK\x03\x04 slides");
}

TEST_F(FakeConverter, WhateverGoesWrongThereIsNoPreview) {
    // Sits in the service's own folder, which the sandboxed converter cannot see, so the file can
    // appear only if the script runs unconfined.
    const fs::path outside = m_files.path() / "ran-outside-the-sandbox";
    struct Case {
        const char* label;
        std::string body;
        std::string extension;
        // A bubblewrap that cannot make its namespaces, as on some machines.
        bool sandbox_fails = false;
    };
    // The "docx" case has a converter that would succeed, so its refusal must come from the
    // extension. The sandbox case stays last because its fake bwrap remains installed for the rest
    // of the test. Its script also writes a valid PDF, so an unconfined run would fail the test
    // twice.
    const std::vector<Case> cases{
        {"it fails", "exit 1\n", "ppt"},
        {"it writes no PDF", "exit 0\n", "pptx"},
        {"it writes something else", R"(
while [ "$1" != "--outdir" ]; do shift; done
mkdir -p "$2" && echo not a pdf > "$2/slides.pdf"
)",
         "pptx"},
        {"not a presentation", k_writes_pdf, "docx"},
        {"the sandbox cannot start", "touch '" + outside.string() + "'\n" + k_writes_pdf, "pptx",
         true},
    };
    for (const Case& c : cases) {
        install(c.body);
        if (c.sandbox_fails)
            install_program("bwrap", "echo 'bwrap: No permissions to create new namespace' >&2\n"
                                     "exit 1\n");
        auto pdf = slides_to_pdf(m_source, c.extension);
        ASSERT_FALSE(pdf) << c.label;
        // Each cause gives the same status and text, so a caller cannot tell them apart.
        EXPECT_EQ(pdf.error().status, 404) << c.label;
        EXPECT_EQ(pdf.error().text, "No preview is available for this file.") << c.label;
    }
    EXPECT_FALSE(fs::exists(outside)) << "the converter never runs without its sandbox";
}

TEST_F(FakeConverter, AConverterThatTakesTooLongIsStoppedWithItsHelpers) {
    // The helper and the converter wait for times no other process here asks for, which
    // name them on this machine's process list.
    const std::string mark = std::to_string(std::random_device{}() % 100000000);
    // The mark becomes the fraction of a second: 1234 gives `sleep 600.1234` in the background as
    // the helper and `sleep 601.1234` in front as the converter. Both far outlast the 300 ms
    // limit.
    install("sleep 600." + mark + " &\nsleep 601." + mark + "\n");
    const auto started = std::chrono::steady_clock::now();
    auto pdf = slides_to_pdf(m_source, "pptx", 300ms);
    EXPECT_FALSE(pdf);
    // Generous for a slow machine, yet far below 600 s, so passing means the limit ended the wait
    // and not the sleeps.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Processes killed with their namespace are gone once the kernel has reaped them.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Processes in a nested PID namespace still show in the host's /proc, so the scan can see them
    // from out here.
    while (process_running_with("600." + mark) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(process_running_with("600." + mark)) << "the whole process group was stopped";
    EXPECT_FALSE(process_running_with("601." + mark)) << "the whole process group was stopped";
}

TEST_F(FakeConverter, APresentationPreviewsAsPdfConvertedOnceAndGoesWithItsFile) {
    install(k_writes_pdf);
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
        // The download name is the uploaded one with its extension changed to .pdf and its space
        // percent-encoded.
        EXPECT_NE(reply.headers[http::field::content_disposition].find("Quarterly%20deck.pdf"),
                  std::string::npos);
    }
    EXPECT_EQ(read_text(runs()), "run\n") << "the second preview came from the kept PDF";

    const auto removed = app.call(
        http::verb::delete_,
        "/api/chat/attachments/" + uploaded.json["data"]["id"].get<std::string>(), "Priya");
    ASSERT_EQ(removed.status, 200);
    // Any entry still here is a failure, so the upload and the PDF kept for it must both be gone.
    for (const auto& entry : fs::directory_iterator(app.folder() / "files"))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(FakeConverter, APresentationThatCannotBeConvertedIsNotTriedAgain) {
    install("exit 1\n");
    chat::testing_support::ChatTestApp app;
    const auto uploaded =
        app.upload("/api/chat/attachments/upload", "Priya", "Broken deck.pptx",
                   "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                   "PK\x03\x04 slides");
    ASSERT_EQ(uploaded.status, 201) << uploaded.body;
    const std::string preview =
        "/api/chat/attachments/" + uploaded.json["data"]["id"].get<std::string>() + "/preview";
    // Three requests must give the same refusal, while the spy's log below still has a single
    // line.
    for (int time = 0; time < 3; ++time) {
        const auto reply = app.call(http::verb::get, preview, "Priya");
        EXPECT_EQ(reply.status, 404) << reply.body;
        EXPECT_EQ(reply.json["error"], "No preview is available for this file.");
    }
    EXPECT_EQ(read_text(runs()), "run\n") << "a failed conversion is remembered";
}

TEST(SlidesToPdf, AMissingConverterMeansNoPreview) {
    testing::TempFolder empty;
    const fs::path source = empty.path() / "deck.bin";
    std::ofstream(source) << "PK\x03\x04";
    // Replaces PATH entirely, unlike the fixture above, so no program can be found through it.
    // Declared after `empty`, it is undone before that folder object is destroyed.
    ScopedVariable path("PATH", empty.path().string());
    auto pdf = slides_to_pdf(source, "pptx");
    ASSERT_FALSE(pdf);
    EXPECT_EQ(pdf.error().status, 404);
}

// The real converter in its sandbox, on presentations whose picture lives elsewhere.
class SandboxedConverter : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v soffice >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "LibreOffice is not installed";
        if (!sandbox_starts())
            GTEST_SKIP() << "bubblewrap cannot create namespaces here";
        m_acceptor.open(boost::asio::ip::tcp::v4());
        // Port 0 lets the system pick a free port, which url() then reads back from the acceptor.
        m_acceptor.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
        // From here the kernel completes connections and queues them without an accept call, so an
        // early visit by a converter waits at the head of the queue.
        m_acceptor.listen();
    }

    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) +
               "/picture.png";
    }

    // What the first connection to the listener sent: this test's own, made after every
    // conversion, unless a converter came first.
    std::string first_caller() {
        boost::asio::ip::tcp::socket ours(m_io);
        // This connects before anything accepts, which works on one thread because the listener's
        // queue takes the connection.
        ours.connect(m_acceptor.local_endpoint());
        boost::asio::write(ours, boost::asio::buffer(std::string("later")));
        ours.shutdown(boost::asio::ip::tcp::socket::shutdown_send);
        boost::asio::ip::tcp::socket first = m_acceptor.accept();
        // Five characters are enough to tell callers apart: ours gives "later", while an HTTP
        // request for the picture would give "GET /".
        std::string received(5, '\0');
        boost::system::error_code ignored;
        // A caller that closes early ends the read with an error, which is ignored because the
        // length still says how much arrived.
        const std::size_t length = boost::asio::read(first, boost::asio::buffer(received), ignored);
        return received.substr(0, length);
    }

    boost::asio::io_context m_io;
    // Needs m_io to exist first and to outlive it, so it must stay declared after it.
    boost::asio::ip::tcp::acceptor m_acceptor{m_io};
    testing::TempFolder m_files;
};

TEST_F(SandboxedConverter, APictureOutsideThePresentationIsNeitherFetchedNorRead) {
    const std::string png = testing::red_png();
    ASSERT_FALSE(png.empty());
    const fs::path secret = m_files.path() / "secret.png";
    // A real, readable picture, so its absence from the PDF cannot be put down to a missing or
    // broken file.
    std::ofstream(secret, std::ios::binary) << png;
    struct Case {
        const char* label;
        std::string presentation;
        bool picture_shown;
    };
    // The embedded picture is the control: it shows that a drawn picture does leave
    // "/Subtype/Image" in the PDF, without which the two linked cases would prove nothing.
    const std::vector<Case> cases{
        {"a picture kept in the presentation", testing::presentation_with_embedded_picture(png),
         true},
        {"a picture linked to a web address", testing::presentation_with_linked_picture(url()),
         false},
        {"a picture linked to a local file",
         testing::presentation_with_linked_picture("file://" + secret.string()), false},
    };
    for (const Case& c : cases) {
        const fs::path deck = m_files.path() / "deck.pptx";
        std::ofstream(deck, std::ios::binary | std::ios::trunc) << c.presentation;
        auto pdf = slides_to_pdf(deck, "pptx", 60s);
        ASSERT_TRUE(pdf) << c.label << ": " << pdf.error().text;
        EXPECT_EQ(pdf->find("/Subtype/Image") != std::string::npos, c.picture_shown) << c.label;
    }
    // Must come after the last conversion, because first_caller puts a connection of its own in
    // the queue.
    EXPECT_EQ(first_caller(), "later") << "no converter reached the listener";
}

} // namespace
} // namespace orvane::server
