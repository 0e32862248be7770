#pragma once

#include "gtk/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <array>
#include <vector>

namespace orvane::gtk {

// 32 x 32 for taskbars and larger ones for window switchers and tray hosts that want them;
// the sizes compiled into the program (ORVANE_WINDOW_ICON_SIZES in the build).
inline constexpr std::array k_product_icon_sizes{32, 48, 64, 128};

using ProductIcons = std::vector<GObjectPtr<GdkPixbuf>>;

// The application icon at each size, smallest first, as rendered from its SVG at build time.
// The one source of the windows' and the tray's icon, loaded on first use; main thread only.
// Empty when it could not be read.
const ProductIcons& product_icons();

// Gives the window the product icon at every size.
void set_product_icon(GtkWindow* window);

// The icons as a StatusNotifierItem pixmap list, a(iiay): ARGB32 in network byte order.
// The returned variant is floating.
GVariant* icon_pixmaps(const ProductIcons& icons);

} // namespace orvane::gtk
