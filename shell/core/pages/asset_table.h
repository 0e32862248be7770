#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

// One built-in file: its path as the pages request it ("/index.html"), its bytes as a
// Brotli stream and, for HTML pages, the CSP hash sources of its inline scripts.
struct AssetEntry {
    std::string_view path;
    std::span<const std::uint8_t> compressed;
    std::size_t size = 0;
    std::span<const std::string_view> inline_script_hashes;
};

// The read-only table of built-in files. Entries are sorted by path so a lookup is a
// binary search over exact keys: no path arithmetic, so nothing outside the table is ever
// reachable.
class AssetTable {
  public:
    // `entries` must be sorted by path; `script_hashes` are the CSP hash sources of every
    // script file, sorted by text.
    AssetTable(std::span<const AssetEntry> entries,
               std::span<const std::string_view> script_hashes);

    const AssetEntry* find(std::string_view path) const;
    std::span<const AssetEntry> entries() const { return m_entries; }
    std::span<const std::string_view> script_hashes() const { return m_script_hashes; }

  private:
    std::span<const AssetEntry> m_entries;
    std::span<const std::string_view> m_script_hashes;
};

// The entry's original bytes, or a failure when the stream is corrupt or its length is
// not the recorded one.
Result<std::string> decompress(const AssetEntry& entry);

} // namespace orvane
