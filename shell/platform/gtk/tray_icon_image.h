#pragma once

#include "platform/gtk/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

namespace orvane::gtk {

// The product icon, 32 x 32 RGBA: a white speech bubble on a round blue disc.
GObjectPtr<GdkPixbuf> draw_product_icon();

// The icon as a StatusNotifierItem pixmap list, a(iiay): ARGB32 in network byte order.
// The returned variant is floating.
GVariant* icon_pixmaps(GdkPixbuf* icon);

} // namespace orvane::gtk
