#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace orvane::gtk {

// Receives the files of a paste as the "clipboard-files" event's payload: {"files": [...]},
// each file as {name, type, data} with the bytes in base64.
using ClipboardFiles = std::function<void(const nlohmann::json& payload)>;

// This WebKit hands a page nothing for a paste of a picture or of copied files. Control+V on
// the webview with a picture or file URIs and no text on the clipboard reads them and hands
// them to `files` instead; a paste of text stays WebKit's.
void accept_clipboard_files(WebKitWebView* view, ClipboardFiles files);

// Hands the clipboard's picture or files to the view's `files`, as Control+V does; false, and
// nothing handed, when the clipboard holds text or neither, or the view takes no pasted files.
// The context menu's Paste does the same.
bool paste_clipboard_files(WebKitWebView* view);
// Whether the clipboard holds a picture or files that the view takes as a paste.
bool clipboard_holds_files(WebKitWebView* view);

} // namespace orvane::gtk
