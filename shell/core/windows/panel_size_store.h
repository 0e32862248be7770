#pragma once

#include "core/windows/panel_state.h"
#include "platform/result.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Reads `text` as a panel size file: an object with `compact` and `expanded` (other members
// skipped) or the array [compact, expanded], each pair exactly two numbers. Any fault makes
// the whole file invalid.
std::optional<PanelSizes> parse_panel_sizes(std::string_view text);

// The file's exact layout: two-space indent, one pair element per line, numbers always with
// a fraction (424.0), null for a value that is not finite, no final newline.
std::string serialize_panel_sizes(const PanelSizes& sizes);

// `panel-size.json` in the application configuration folder.
class PanelSizeStore {
  public:
    // Without a folder, loading gives the defaults and saving fails.
    explicit PanelSizeStore(std::optional<std::filesystem::path> config_dir);

    // The stored sizes, each side clamped between the panel's minimum and a limit far beyond
    // any screen, or the defaults for both modes when the file is missing or invalid.
    PanelSizes load() const;
    // Replaces the file atomically, creating the folder first when it is missing.
    Result<void> save(const PanelSizes& sizes) const;

  private:
    std::optional<std::filesystem::path> m_config_dir;
    // Saves share one temporary file name.
    mutable std::mutex m_save_mutex;
};

} // namespace orvane
