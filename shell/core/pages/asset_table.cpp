#include "core/pages/asset_table.h"

#include <algorithm>
#include <cassert>

#include <brotli/decode.h>

namespace orvane {

AssetTable::AssetTable(std::span<const AssetEntry> entries,
                       std::span<const std::string_view> script_hashes)
    : m_entries(entries), m_script_hashes(script_hashes) {
    assert(std::ranges::is_sorted(m_entries, {}, &AssetEntry::path));
}

const AssetEntry* AssetTable::find(std::string_view path) const {
    const auto it = std::ranges::lower_bound(m_entries, path, {}, &AssetEntry::path);
    if (it == m_entries.end() || it->path != path) {
        return nullptr;
    }
    return &*it;
}

Result<std::string> decompress(const AssetEntry& entry) {
    std::string bytes(entry.size, '\0');
    size_t decoded_size = bytes.size();
    const auto status =
        BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(), &decoded_size,
                                reinterpret_cast<std::uint8_t*>(bytes.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != entry.size) {
        return fail("asset could not be decoded: " + std::string(entry.path));
    }
    return bytes;
}

} // namespace orvane
