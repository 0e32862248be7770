#include "commands/save_download.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <future>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::PlatformOp;

class SaveDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_platform.downloads_path = std::filesystem::path(pattern) / "Downloads";
    }
    void TearDown() override {
        std::filesystem::remove_all(m_platform.downloads_path.parent_path());
    }

    // Runs the command and waits for its answer, which the fake delivers on the pool thread.
    Result<std::string> run(std::string bytes, const std::string& header) {
        std::promise<Result<std::string>> answer;
        save_download(m_platform, m_pool, std::move(bytes), header,
                      [&answer](const Result<std::string>& outcome) { answer.set_value(outcome); });
        return answer.get_future().get();
    }

    FakePlatform m_platform;
    WorkerPool m_pool{1};
};

TEST_F(SaveDownloadTest, SavesUnderTheCleanedNameInTheDownloadsFolder) {
    const auto saved = run("%PDF", "..%2Finvoice_%E2%80%AEfdp.exe");
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, (m_platform.downloads_path / "invoice_fdp.exe").string());
    EXPECT_GE(m_platform.main_thread_tasks, 1);
}

TEST_F(SaveDownloadTest, FailsWithTheHeaderOrFolderText) {
    const auto bad_header = run("x", "\xC3\x9C.pdf");
    ASSERT_FALSE(bad_header.ok());
    EXPECT_EQ(bad_header.error().message, "Missing file name.");

    m_platform.fail(PlatformOp::downloads_dir, "no Downloads folder for this user");
    const auto no_folder = run("x", "a.txt");
    ASSERT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.error().message, "no Downloads folder for this user");
}

} // namespace
} // namespace orvane
