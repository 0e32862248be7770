#pragma once

// A small hand-made asset table for page server tests: files given as plain text are
// Brotli-compressed here, so each test states the bytes it serves.

#include "core/pages/asset_table.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::testing {

struct FixtureFile {
    std::string path;
    std::string content;
    std::vector<std::string> inline_script_hashes = {};
};

class AssetFixture {
  public:
    AssetFixture(std::vector<FixtureFile> files, std::vector<std::string> script_hashes = {});
    AssetFixture(const AssetFixture&) = delete;
    AssetFixture& operator=(const AssetFixture&) = delete;

    const AssetTable& table() const { return m_table; }

    // Replaces an entry's compressed bytes, e.g. with a corrupt stream.
    void set_compressed(std::string_view path, std::string bytes);

  private:
    std::deque<std::string> m_strings;
    std::deque<std::vector<std::string_view>> m_hash_lists;
    std::vector<AssetEntry> m_entries;
    std::vector<std::string_view> m_script_hashes;
    AssetTable m_table;
};

// The standard form of the Brotli stream for `content`.
std::string brotli_compress(std::string_view content);

} // namespace orvane::testing
