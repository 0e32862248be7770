#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace orvane::gtk {

// Trims the webview's context menu to what works in the app: editing (cut, copy, paste,
// select all), spelling suggestions, copying a link or a picture. With `save_image` set, a
// picture's menu offers saving it, which `save_image` does (into the Downloads folder, as
// the page's own download does).
void trim_context_menu(WebKitWebView* view, std::function<void()> save_image);

} // namespace orvane::gtk
