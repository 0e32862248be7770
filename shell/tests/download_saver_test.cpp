/*
 * Checks saving downloads to a real temporary folder: picking a free name, writing the bytes and
 * reporting failures. numbered_name is tested alone first, then save_download_file through a
 * fixture that gives each test a fresh folder and deletes it afterwards. The rule running through
 * the tests is that a save never replaces or writes through something that already has the name,
 * even when several threads save at once, and that a failed write leaves no file behind.
 */
#include "core/downloads/download_saver.h"

#include "core/downloads/download_name.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Only the last dot starts an extension, so "archive.tar.gz" is numbered before ".gz". A leading
// dot doesn't count as one, so ".profile" gets its number at the end.
TEST(NumberedName, PutsTheNumberBeforeTheLastExtension) {
    EXPECT_EQ(numbered_name("report.pdf", 1), "report (1).pdf");
    EXPECT_EQ(numbered_name("archive.tar.gz", 1), "archive.tar (1).gz");
    EXPECT_EQ(numbered_name("README", 1), "README (1)");
    EXPECT_EQ(numbered_name("download", 12), "download (12)");
    EXPECT_EQ(numbered_name(".profile", 2), ".profile (2)");
}

// The stem is what gets shortened, in whole characters, so that the number and extension still
// fit. The result here is 82 * 3 + 8 = 254 bytes, one below the limit, because another euro sign
// would need three.
TEST(NumberedName, StaysWithinTheFileSystemsNameLength) {
    const std::string euro = "\xE2\x82\xAC";
    std::string stem;
    for (int i = 0; i < 83; ++i)
        stem += euro; // 249 bytes
    const std::string numbered = numbered_name(stem + ".pdf", 1);
    EXPECT_LE(numbered.size(), k_file_name_byte_limit);
    // " (1).pdf" is 8 bytes: 247 are left, 82 whole characters.
    EXPECT_EQ(numbered, stem.substr(0, 82 * 3) + " (1).pdf");

    // The name is already 2 + 253 = 255 bytes, nearly all of it extension, so shortening the stem
    // can't make room. The number then goes at the very end, after 251 bytes of name.
    const std::string long_extension = "a." + std::string(253, 'x');
    const std::string numbered_long = numbered_name(long_extension, 7);
    EXPECT_EQ(numbered_long.size(), k_file_name_byte_limit);
    EXPECT_TRUE(numbered_long.ends_with(" (7)"));
}

class DownloadSaver : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place with a unique suffix, so it needs a
        // writable buffer, and the string holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "orvane-downloads-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Failure is recorded without ending the test, and an empty path is returned, so the caller's
    // own comparisons fail too. The error message is read only when the check fails.
    fs::path save(std::string_view name, std::string_view bytes) {
        auto saved = save_download_file(m_folder, name, bytes);
        EXPECT_TRUE(saved.ok()) << saved.error().message;
        return saved.ok() ? *saved : fs::path();
    }

    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static std::string read(const fs::path& file) {
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    fs::path m_folder;
};

TEST_F(DownloadSaver, TakesTheNextFreeNumberedName) {
    EXPECT_EQ(save("report.pdf", "one"), m_folder / "report.pdf");
    EXPECT_EQ(save("report.pdf", "two"), m_folder / "report (1).pdf");
    EXPECT_EQ(save("report.pdf", "three"), m_folder / "report (2).pdf");
    EXPECT_EQ(save("archive.tar.gz", "a"), m_folder / "archive.tar.gz");
    EXPECT_EQ(save("archive.tar.gz", "b"), m_folder / "archive.tar (1).gz");
    EXPECT_EQ(save("README", "r"), m_folder / "README");
    EXPECT_EQ(save("README", "s"), m_folder / "README (1)");
    EXPECT_EQ(read(m_folder / "report.pdf"), "one");
    EXPECT_EQ(read(m_folder / "report (2).pdf"), "three");
    EXPECT_EQ(entries(), (std::set<std::string>{"report.pdf", "report (1).pdf", "report (2).pdf",
                                                "archive.tar.gz", "archive.tar (1).gz", "README",
                                                "README (1)"}));
}

// The header has 184 characters, so the cut to 180 drops ".pdf", and the byte limit then leaves 85
// euro signs, exactly 255 bytes. The second save has to shorten that name to fit " (1)" in.
TEST_F(DownloadSaver, ALongNameOfWideCharactersSavesTwice) {
    std::string header;
    for (int i = 0; i < 180; ++i)
        header += "%E2%82%AC";
    const auto name = download_file_name(header + ".pdf");
    ASSERT_TRUE(name.ok());
    const fs::path first = save(*name, "one");
    const fs::path second = save(*name, "two");
    EXPECT_EQ(read(first), "one");
    EXPECT_EQ(read(second), "two");
    EXPECT_TRUE(second.filename().string().ends_with(" (1)"));
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(DownloadSaver, NeverWritesThroughALinkAtTheTarget) {
    const fs::path outside = m_folder / "outside";
    fs::create_directory(outside);
    const fs::path victim = outside / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, m_folder / "report.pdf");
    fs::create_symlink(outside / "missing.txt", m_folder / "dangling.txt");

    EXPECT_EQ(save("report.pdf", "new"), m_folder / "report (1).pdf");
    EXPECT_EQ(save("dangling.txt", "new"), m_folder / "dangling (1).txt");
    EXPECT_EQ(read(victim), "precious");
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
}

// SetUp made only the parent, so the save itself has to create this folder.
TEST_F(DownloadSaver, CreatesAMissingFolder) {
    m_folder /= "Downloads";
    EXPECT_EQ(save("a.txt", "x"), m_folder / "a.txt");
    EXPECT_EQ(read(m_folder / "a.txt"), "x");
}

TEST_F(DownloadSaver, SavesOfOneNameAtOnceNeverOverwriteEachOther) {
    constexpr int k_saves = 24;
    std::vector<std::thread> savers;
    // Sized up front so that each thread writes only its own element. No lock is needed, and the
    // paths are read only after every thread has been joined.
    std::vector<fs::path> paths(k_saves);
    for (int i = 0; i < k_saves; ++i)
        savers.emplace_back(
            [&, i] { paths[i] = save("same.bin", "content " + std::to_string(i)); });
    for (auto& saver : savers)
        saver.join();

    // Two saves that were handed the same path would collapse into one element here. The contents
    // are compared as well, since distinct paths alone don't prove that each file holds its own
    // bytes.
    std::set<fs::path> distinct(paths.begin(), paths.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(k_saves));
    for (int i = 0; i < k_saves; ++i)
        EXPECT_EQ(read(paths[i]), "content " + std::to_string(i));
    EXPECT_EQ(entries().size(), static_cast<std::size_t>(k_saves));
}

TEST_F(DownloadSaver, AWriteThatFailsMidwayLeavesNothing) {
    // A file size limit makes the write stop part-way with EFBIG, as a full disk would.
    struct rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, write returns EFBIG instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto saved = save_download_file(m_folder, "big.bin", std::string(1024 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // The limit and the handler apply to the whole process, so both are put back before the first
    // ASSERT, which could leave the test early.
    std::signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message,
              "Couldn't save " + (m_folder / "big.bin").string() + ": File too large");
    // The folder must be completely empty, so a leftover under a temporary name would fail this
    // too.
    EXPECT_TRUE(entries().empty());
}

// The error names the full path of the intended file, not just the folder. The reason is taken
// from the system's text for ENOTDIR, so the test doesn't depend on its wording.
TEST_F(DownloadSaver, AFolderThatIsAFileFailsWithThePathAndTheReason) {
    std::ofstream(m_folder / "Downloads") << "not a folder";
    const fs::path folder = m_folder / "Downloads";
    const auto saved = save_download_file(folder, "a.txt", "x");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, "Couldn't save " + (folder / "a.txt").string() + ": " +
                                         std::generic_category().message(ENOTDIR));
}

} // namespace
} // namespace orvane
