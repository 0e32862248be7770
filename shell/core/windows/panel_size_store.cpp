/*
 * Keeps the compact and expanded panel sizes in a JSON file. Loading reads the whole text, parses
 * it and clamps each side; when the text cannot be parsed into two pairs, both modes get their
 * defaults. Saving serializes both pairs and hands the text to an atomic write. The parser does no
 * range check, so the clamping in load is what bounds the numbers.
 */
#include "core/windows/panel_size_store.h"

#include "core/base/atomic_file.h"
#include "core/windows/panel_geometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvane {

namespace {

constexpr std::string_view k_file_name = "panel-size.json";
// Far beyond any screen; keeps a damaged file from asking for a window X cannot make.
constexpr double k_largest_panel_side = 10000.0;

// A stored width of 100 becomes 384, and 50000 becomes 10000.
LogicalSize clamped(LogicalSize size) {
    return {std::clamp(size.width, k_minimum_panel_size.width, k_largest_panel_side),
            std::clamp(size.height, k_minimum_panel_size.height, k_largest_panel_side)};
}

std::optional<LogicalSize> parse_pair(const nlohmann::json& value) {
    // A null side, which serialize_panel_sizes writes for a value that is not finite, fails here
    // and so voids both pairs.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        return std::nullopt;
    }
    return LogicalSize{value[0].get<double>(), value[1].get<double>()};
}

std::optional<PanelSizes> sizes_from_pairs(const nlohmann::json& compact,
                                           const nlohmann::json& expanded) {
    const auto compact_size = parse_pair(compact);
    const auto expanded_size = parse_pair(expanded);
    if (!compact_size || !expanded_size) {
        return std::nullopt;
    }
    return PanelSizes{*compact_size, *expanded_size};
}

} // namespace

std::optional<PanelSizes> parse_panel_sizes(std::string_view text) {
    bool repeated_field = false;
    bool seen_compact = false;
    bool seen_expanded = false;
    const auto note_top_level_keys = [&](int depth, nlohmann::json::parse_event_t event,
                                         nlohmann::json& parsed) {
        // The parser keeps the last of repeated keys; a repeat must void the file instead.
        if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            // Depth 1 means a key of the root object, so the same names inside nested values do
            // not count as repeats.
            if (parsed == "compact") {
                repeated_field = repeated_field || seen_compact;
                seen_compact = true;
            } else if (parsed == "expanded") {
                repeated_field = repeated_field || seen_expanded;
                seen_expanded = true;
            }
        }
        // Returning false would drop the element from the parsed result.
        return true;
    };
    const nlohmann::json root =
        nlohmann::json::parse(text, note_top_level_keys, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error comes back as a discarded value, so this test must
    // precede any use of root.
    if (root.is_discarded() || repeated_field) {
        return std::nullopt;
    }
    if (root.is_object()) {
        if (!root.contains("compact") || !root.contains("expanded")) {
            return std::nullopt;
        }
        return sizes_from_pairs(root["compact"], root["expanded"]);
    }
    if (root.is_array() && root.size() == 2) {
        return sizes_from_pairs(root[0], root[1]);
    }
    return std::nullopt;
}

std::string serialize_panel_sizes(const PanelSizes& sizes) {
    nlohmann::ordered_json root;
    // A braced list of two numbers becomes a JSON array, the form parse_pair expects.
    root["compact"] = {sizes.compact.width, sizes.compact.height};
    root["expanded"] = {sizes.expanded.width, sizes.expanded.height};
    return root.dump(2);
}

PanelSizeStore::PanelSizeStore(std::optional<std::filesystem::path> config_dir)
    : m_config_dir(std::move(config_dir)) {}

PanelSizes PanelSizeStore::load() const {
    if (!m_config_dir) {
        return {};
    }
    std::ifstream in(*m_config_dir / k_file_name, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return {};
    }
    const auto sizes = parse_panel_sizes(text.str());
    if (!sizes) {
        return {};
    }
    return PanelSizes{clamped(sizes->compact), clamped(sizes->expanded)};
}

Result<void> PanelSizeStore::save(const PanelSizes& sizes) const {
    if (!m_config_dir) {
        return fail("no config directory");
    }
    // Held for the whole write, so saves through one store run one after another. load takes no
    // lock because the file is replaced whole.
    std::lock_guard lock(m_save_mutex);
    return write_file_atomically(*m_config_dir / k_file_name, serialize_panel_sizes(sizes));
}

} // namespace orvane
