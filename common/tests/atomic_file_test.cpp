/*
 * Checks saving, linking and moving against real files on disk. Each test works in a Folder of its
 * own, which goes with all it holds when the test ends. Counting the entries in that folder shows
 * whether a temporary file was left behind. A table drives the plain saves, and separate tests
 * cover the mode, the error details, a taken name and a missing source.
 */
#include "common/atomic_file.h"
#include "common/temporary_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace orvane::common {
namespace {

namespace fs = std::filesystem;

class Folder {
  public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "orvane-common-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, which is why the name is a mutable string.
        m_path = ::mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    std::size_t entries() const {
        // The iterator skips only "." and "..", so a leftover hidden temporary file is counted
        // too.
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_path), fs::directory_iterator()));
    }

  private:
    fs::path m_path;
};

// A missing file and an empty one both read as an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void put(const fs::path& path, std::string_view text) {
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

// One save of "new": what the file held before, what the call must report and what the file must
// hold after.
struct SaveCase {
    const char* name;
    // No value means there is no file beforehand, which differs from an empty one.
    std::optional<std::string_view> before;
    Existing existing;
    Saved saved;
    std::string_view after;
};

class WriteFileAtomically : public ::testing::TestWithParam<SaveCase> {};

TEST_P(WriteFileAtomically, LeavesOneWholeFileAndNoTemporary) {
    const SaveCase& c = GetParam();
    Folder folder;
    const fs::path file = folder.path() / "state.json";
    if (c.before)
        put(file, *c.before);

    const auto saved = write_file_atomically(file, "new", c.existing, 0640);
    ASSERT_TRUE(saved) << saved.error().text();
    EXPECT_EQ(*saved, c.saved);
    EXPECT_EQ(contents(file), c.after);
    EXPECT_EQ(folder.entries(), 1u);
}

// The case name becomes part of the test's name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFileAtomically,
    ::testing::Values(SaveCase{"NewReplacing", std::nullopt, Existing::Replace, Saved::Written,
                               "new"},
                      SaveCase{"NewKeeping", std::nullopt, Existing::Keep, Saved::Written, "new"},
                      SaveCase{"Replaces", "old", Existing::Replace, Saved::Written, "new"},
                      SaveCase{"KeepsExisting", "old", Existing::Keep, Saved::KeptExisting, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFileAtomically, GivesTheModeLessTheUmask) {
    Folder folder;
    // The umask belongs to the whole process, so the old one is put back before an assertion can
    // leave the test.
    const mode_t umask = ::umask(022);
    const auto saved = write_file_atomically(folder.path() / "f", "x", Existing::Replace, 0666);
    ::umask(umask);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "f").c_str(), &info), 0);
    // 0666 less 022 is 0644; masking with 0777 drops the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(WriteFileAtomically, SaysWhatFailedWhere) {
    Folder folder;
    const fs::path missing = folder.path() / "missing" / "f";
    const auto saved = write_file_atomically(missing, "x", Existing::Replace);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().action, "cannot create");
    // The path reported ends in a random name, so only its folder can be compared.
    EXPECT_EQ(saved.error().path.parent_path(), missing.parent_path());
    EXPECT_EQ(saved.error().code, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(saved.error().text().starts_with("cannot create " + missing.parent_path().string()))
        << saved.error().text();

    // A folder in the way of the rename fails it, and the temporary file goes.
    fs::create_directory(folder.path() / "taken");
    put(folder.path() / "taken" / "inside", "");
    const auto blocked = write_file_atomically(folder.path() / "taken", "x", Existing::Replace);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().action, "cannot replace");
    // Just "taken" is counted, as the count does not go into subfolders.
    EXPECT_EQ(folder.entries(), 1u);
}

TEST(TemporaryFile, LinksOnlyWhereTheNameIsFree) {
    Folder folder;
    put(folder.path() / "taken", "old");
    {
        // The enclosing block destroys the temporary file before the folder is counted below.
        auto temporary = TemporaryFile::create(folder.path(), 0600);
        ASSERT_TRUE(temporary) << temporary.error().text();
        EXPECT_TRUE(temporary->path().filename().string().starts_with("."));
        ASSERT_TRUE(temporary->write("new"));

        const auto taken = temporary->link(folder.path() / "taken");
        ASSERT_FALSE(taken);
        EXPECT_EQ(taken.error().code, std::errc::file_exists);
        // The refused link changed nothing, so the same temporary file can still be published
        // under another name.
        ASSERT_TRUE(temporary->link(folder.path() / "free"));
    }
    EXPECT_EQ(contents(folder.path() / "taken"), "old");
    EXPECT_EQ(contents(folder.path() / "free"), "new");
    EXPECT_EQ(folder.entries(), 2u) << "the temporary name is gone";
}

TEST(MoveFileDurably, MovesOrSaysWhy) {
    Folder folder;
    put(folder.path() / "spooled", "bytes");
    ASSERT_TRUE(move_file_durably(folder.path() / "spooled", folder.path() / "stored"));
    EXPECT_EQ(contents(folder.path() / "stored"), "bytes");
    EXPECT_FALSE(fs::exists(folder.path() / "spooled"));

    // The first move took the source away, so repeating it must fail with the system's reason.
    const auto gone = move_file_durably(folder.path() / "spooled", folder.path() / "again");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace orvane::common
