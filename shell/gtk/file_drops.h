#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace orvane::gtk {

// Receives each step of a drag of files from another program, as the "file-drag" event's
// payload: {"phase": "over", x, y}, {"phase": "leave"} or {"phase": "drop", x, y, files}.
using FileDragSteps = std::function<void(const nlohmann::json& step)>;

// Takes drags of local files from other programs on the webview, which this WebKit no longer
// hands to its page as files, reads the dropped files and reports every step to `steps`.
// Drags inside the page and drags of anything else stay WebKit's.
void accept_file_drops(WebKitWebView* view, FileDragSteps steps);

} // namespace orvane::gtk
