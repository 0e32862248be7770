#pragma once

#include "gtk/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>

namespace orvane::gtk {

// The image file's picture scaled to fit a notification's icon, or nothing when it is no
// picture gdk-pixbuf can read.
GObjectPtr<GdkPixbuf> notification_picture(std::string_view file_bytes);

// The picture as the notification service's image-data hint; the variant keeps it alive.
GVariant* image_data(GdkPixbuf* picture);

} // namespace orvane::gtk
