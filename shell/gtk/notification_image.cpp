#include "gtk/notification_image.h"

#include <algorithm>

namespace orvane::gtk {

namespace {

// Notification popups show icons at 48 to 64 px; a little more stays sharp on HiDPI.
constexpr int k_longest_side = 96;

// Scales while decoding, so a large photo never lies in memory at full size.
void fit_icon(GdkPixbufLoader* loader, int width, int height, gpointer) {
    const int longest = std::max(width, height);
    if (longest <= k_longest_side || width <= 0 || height <= 0)
        return;
    gdk_pixbuf_loader_set_size(loader, std::max(1, width * k_longest_side / longest),
                               std::max(1, height * k_longest_side / longest));
}

} // namespace

GObjectPtr<GdkPixbuf> notification_picture(std::string_view file_bytes) {
    if (file_bytes.empty())
        return nullptr;
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(fit_icon), nullptr);
    const bool read =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(file_bytes.data()),
                                file_bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (!read) {
        // A loader left open complains when it goes; its error is ours to drop.
        gdk_pixbuf_loader_close(loader.get(), nullptr);
        return nullptr;
    }
    GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader.get());
    return picture == nullptr ? nullptr : ref_object(picture);
}

GVariant* image_data(GdkPixbuf* picture) {
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const int rowstride = gdk_pixbuf_get_rowstride(picture);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const int bits = gdk_pixbuf_get_bits_per_sample(picture);
    const gsize length = static_cast<gsize>(height - 1) * rowstride +
                         static_cast<gsize>(width) * ((channels * bits + 7) / 8);
    GVariant* pixels = g_variant_new_from_data(
        G_VARIANT_TYPE_BYTESTRING, gdk_pixbuf_read_pixels(picture), length, TRUE,
        [](gpointer owner) { g_object_unref(owner); }, g_object_ref(picture));
    return g_variant_new("(iiibii@ay)", width, height, rowstride, gdk_pixbuf_get_has_alpha(picture),
                         bits, channels, pixels);
}

} // namespace orvane::gtk
