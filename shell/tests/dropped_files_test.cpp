/*
 * Checks the path from a dropped uri-list to file contents in three stages: parse_uri_list splits
 * the text into URIs, local_file_path turns one URI into a path or refuses it, and
 * read_dropped_uris does both and reads the files up to a size limit. The first two are tested on
 * plain strings, the last on real files in a temporary folder.
 */
#include "core/downloads/dropped_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Lines may end in CRLF or a bare LF, and the last one needs no ending. A line of spaces counts as
// blank. No scheme is filtered out at this stage, so the https entry is kept.
TEST(UriList, TakesOneUriALineAndSkipsCommentsAndBlankLines) {
    EXPECT_EQ(parse_uri_list("# from the file manager\r\nfile:///tmp/a.txt\r\n\r\n"
                             "file:///tmp/b%20c.png\nhttps://example.org/\n  \n"),
              (std::vector<std::string>{"file:///tmp/a.txt", "file:///tmp/b%20c.png",
                                        "https://example.org/"}));
    EXPECT_TRUE(parse_uri_list("").empty());
    EXPECT_EQ(parse_uri_list("file:///last"), std::vector<std::string>{"file:///last"});
}

struct PathCase {
    const char* uri;
    const char* expected; // nullptr when refused
};

class FileUriPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(FileUriPath, NamesOnlyLocalFiles) {
    const PathCase& c = GetParam();
    const auto path = local_file_path(c.uri);
    if (c.expected == nullptr) {
        // The path is printed only when a URI that should be refused was accepted, which is the
        // one case where it exists.
        EXPECT_FALSE(path.ok()) << path->string();
        return;
    }
    ASSERT_TRUE(path.ok()) << path.error().message;
    EXPECT_EQ(path->string(), c.expected);
}

// The scheme matches in any case, and the host must be empty or localhost. Escapes are decoded
// after the URI is taken apart, so %2f becomes a real separator, while a query or fragment is
// dropped. Broken escapes such as %2 or %zz refuse the whole URI, and so does %00, since a NUL
// would end the path early in system calls.
INSTANTIATE_TEST_SUITE_P(
    Uris, FileUriPath,
    ::testing::Values(
        PathCase{"file:///home/ana/report.pdf", "/home/ana/report.pdf"},
        PathCase{"file://localhost/tmp/x", "/tmp/x"}, PathCase{"FILE:///tmp/x", "/tmp/x"},
        PathCase{"file:///tmp/Site%20photo%E2%82%AC.png", "/tmp/Site photo€.png"},
        PathCase{"file:///tmp/a%2fb", "/tmp/a/b"}, PathCase{"file:///tmp/x?query#part", "/tmp/x"},
        PathCase{"file://server/share/x", nullptr}, PathCase{"file:///tmp/bad%2", nullptr},
        PathCase{"file:///tmp/bad%zz", nullptr}, PathCase{"file:///tmp/nul%00.txt", nullptr},
        PathCase{"file:", nullptr}, PathCase{"https://example.org/x", nullptr},
        PathCase{"/tmp/x", nullptr}));

class DroppedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() /
            ("dropped-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        auto path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Nothing is percent-encoded here, so names passed in must not contain characters such as % or
    // #. The absolute path supplies the third slash, which leaves the host empty.
    std::string uri(const std::filesystem::path& path) { return "file://" + path.string(); }

    std::filesystem::path m_dir;
};

TEST_F(DroppedFiles, ReadsRegularFilesWithinTheLimitAndRefusesTheRest) {
    const auto small = write("notes.txt", std::string("a\0b", 3));
    const auto exact = write("exact.bin", std::string(8, 'x'));
    const auto large = write("large.bin", std::string(9, 'x'));
    const auto empty = write("empty.txt", "");
    std::filesystem::create_directory(m_dir / "folder");
    const auto link = m_dir / "link.txt";
    std::filesystem::create_symlink(small, link);

    // The limit of 8 bytes is inclusive: exact.bin with 8 is read, large.bin with 9 is refused.
    // Eight URIs go in, and each ends up either among the files or among the refusals.
    const DropReading reading = read_dropped_uris(
        uri(small) + "\r\n" + uri(exact) + "\r\n" + uri(large) + "\r\n" + uri(empty) + "\r\n" +
            uri(m_dir / "folder") + "\r\n" + uri(m_dir / "missing") + "\r\n" + uri(link) +
            "\r\nhttps://example.org/x\r\n",
        8);

    // The count is asserted first because the lines below index into the vector. Files keep the
    // order of the list, and a refused entry in between doesn't stop the later ones.
    ASSERT_EQ(reading.files.size(), 4u);
    EXPECT_EQ(reading.files[0].name, "notes.txt");
    EXPECT_EQ(reading.files[0].bytes, std::string("a\0b", 3));
    EXPECT_EQ(reading.files[1].name, "exact.bin");
    EXPECT_EQ(reading.files[2].name, "empty.txt");
    EXPECT_EQ(reading.files[2].bytes, "");
    // A link is followed to its file and keeps its own name, as a file manager shows it.
    EXPECT_EQ(reading.files[3].name, "link.txt");
    EXPECT_EQ(reading.files[3].bytes, reading.files[0].bytes);

    // Refusals keep list order too. A web address isn't dropped silently but reported like an
    // unreadable file.
    ASSERT_EQ(reading.refusals.size(), 4u);
    EXPECT_NE(reading.refusals[0].find("large.bin: is larger"), std::string::npos);
    EXPECT_NE(reading.refusals[1].find("folder: is not a regular file"), std::string::npos);
    EXPECT_NE(reading.refusals[2].find("missing: cannot be found"), std::string::npos);
    EXPECT_NE(reading.refusals[3].find("not a local file"), std::string::npos);
}

} // namespace
} // namespace orvane
