/*
 * Turns plain-text files into a table of Brotli-compressed assets. The constructor stores each
 * path, compressed body and hash as a string the fixture owns, then builds entries that view those
 * strings, and the table from the entries. A later override stores new bytes and repoints one
 * entry.
 */
#include "support/asset_fixture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <brotli/encode.h>

namespace orvane::testing {

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string brotli_compress(std::string_view content) {
    std::string compressed(BrotliEncoderMaxCompressedSize(content.size()), '\0');
    // In: the buffer's capacity; out: the bytes written, to which the string is then cut.
    std::size_t size = compressed.size();
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               content.size(),
                               reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                               reinterpret_cast<std::uint8_t*>(compressed.data()))) {
        throw std::runtime_error("brotli compression failed");
    }
    compressed.resize(size);
    return compressed;
}

AssetFixture::AssetFixture(std::vector<FixtureFile> files, std::vector<std::string> script_hashes)
    : m_table({}, {}) {
    std::ranges::sort(files, {}, &FixtureFile::path);
    for (FixtureFile& file : files) {
        // Entries hold views into these strings, so the container must not move them: a deque
        // keeps references valid on emplace_back, where a growing vector would relocate short
        // strings' characters.
        const std::string& path = m_strings.emplace_back(file.path);
        const std::string& compressed = m_strings.emplace_back(brotli_compress(file.content));
        auto& hashes = m_hash_lists.emplace_back();
        for (std::string& hash : file.inline_script_hashes) {
            hashes.push_back(m_strings.emplace_back(std::move(hash)));
        }
        m_entries.push_back({path, bytes_of(compressed), file.content.size(), hashes});
    }
    for (std::string& hash : script_hashes) {
        m_script_hashes.push_back(m_strings.emplace_back(std::move(hash)));
    }
    m_table = AssetTable(m_entries, m_script_hashes);
}

void AssetFixture::set_compressed(std::string_view path, std::string bytes) {
    const auto entry = std::ranges::find(m_entries, path, &AssetEntry::path);
    if (entry == m_entries.end()) {
        throw std::invalid_argument("no fixture entry " + std::string(path));
    }
    // The entry's uncompressed size keeps its old value, and the replaced bytes stay in m_strings.
    entry->compressed = bytes_of(m_strings.emplace_back(std::move(bytes)));
}

} // namespace orvane::testing
