#pragma once

#include <webkit2/webkit2.h>

namespace orvane::gtk {

// Answers the page's file pickers with a chooser that fits inside the work area of the
// monitor the page's window is on, centred there, instead of GTK's own size and place.
void fit_file_chooser(WebKitWebView* view);

} // namespace orvane::gtk
