#include "storage/uploads_folder.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvane::server::testing {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

UploadsFolder claim(const fs::path& parent) {
    auto claimed = UploadsFolder::claim(parent);
    if (!claimed)
        throw std::runtime_error(claimed.error().text);
    return std::move(*claimed);
}

TEST(UploadsFolder, AClaimLeavesFoldersWhoseOwnerRunsAndClearsWhatStoppedOwnersLeft) {
    TempFolder data;
    const fs::path parent = data.path() / "uploads";

    // Another process running: it holds the lock on its folder's lock file.
    const UploadsFolder running = claim(parent);
    write_file(running.path() / "arriving", "half an upload");

    // Left by a process killed mid-upload: its lock file is there but nobody holds it.
    fs::create_directories(parent / "killed");
    write_file(parent / "killed" / "arriving", "cut off");
    write_file(parent / "killed.lock", "");
    // Left by a layout without folders per process.
    write_file(parent / "loose-upload", "cut off");
    // Left by a process stopped between removing its lock file and its folder.
    fs::create_directories(parent / "unnamed");

    const UploadsFolder mine = claim(parent);

    EXPECT_NE(mine.path(), running.path());
    EXPECT_TRUE(fs::is_empty(mine.path()));
    EXPECT_TRUE(fs::exists(running.path() / "arriving")) << "a running owner's upload survives";
    for (const char* left : {"killed", "killed.lock", "loose-upload", "unnamed"})
        EXPECT_FALSE(fs::exists(parent / left)) << left;
}

TEST(UploadsFolder, EndingAClaimRemovesItsFolderAndLock) {
    TempFolder data;
    const fs::path parent = data.path() / "uploads";
    {
        const UploadsFolder claimed = claim(parent);
        write_file(claimed.path() / "arriving", "cut off");
    }
    EXPECT_TRUE(fs::is_empty(parent));
}

} // namespace
} // namespace orvane::server::testing
