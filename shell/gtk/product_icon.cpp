/*
 * Loads the application icon in several sizes from the embedded resource and supplies it to GTK
 * windows and to the tray. The pictures come from one cached list, filled on first use. For the
 * tray each is repacked into the byte layout that StatusNotifierItem expects.
 */
#include "gtk/product_icon.h"

#include <gio/gio.h>

#include <string>
#include <vector>

// The rendered icons compiled in at build time (a GResource).
extern "C" GResource* orvane_icons_get_resource(void);

namespace orvane::gtk {

namespace {

// One icon as a StatusNotifierItem pixmap, (iiay).
GVariant* icon_pixmap(GdkPixbuf* icon) {
    const int width = gdk_pixbuf_get_width(icon);
    const int height = gdk_pixbuf_get_height(icon);
    const int stride = gdk_pixbuf_get_rowstride(icon);
    const int channels = gdk_pixbuf_get_n_channels(icon);
    const bool has_alpha = gdk_pixbuf_get_has_alpha(icon);
    const guint8* pixels = gdk_pixbuf_read_pixels(icon);

    std::vector<guint8> argb;
    argb.reserve(static_cast<std::size_t>(width) * height * 4);
    // Rows are addressed through the stride because they may end in padding. Alpha moves from last
    // to first: RGBA 10 20 30 255 becomes 255 10 20 30. A picture without alpha has no fourth
    // byte, so 255 stands in for it.
    for (int y = 0; y < height; ++y) {
        const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guint8* pixel = row + static_cast<std::ptrdiff_t>(x) * channels;
            argb.push_back(has_alpha ? pixel[3] : 255);
            argb.push_back(pixel[0]);
            argb.push_back(pixel[1]);
            argb.push_back(pixel[2]);
        }
    }
    // The array is copied into the variant, so the vector may go when this returns.
    return g_variant_new(
        "(ii@ay)", width, height,
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), sizeof(guint8)));
}

GObjectPtr<GdkPixbuf> load_at(int size) {
    const std::string path = "/solutions/orvane/chat/icons/" + std::to_string(size) + "x" +
                             std::to_string(size) + ".png";
    GObjectPtr<GInputStream> stream(g_resource_open_stream(
        orvane_icons_get_resource(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    if (!stream)
        return {};
    return GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
}

ProductIcons load_product_icons() {
    ProductIcons icons;
    // A size that cannot be loaded is skipped, so the list may be shorter than the table but keeps
    // its ascending order.
    for (const int size : k_product_icon_sizes) {
        if (auto icon = load_at(size))
            icons.push_back(std::move(icon));
    }
    return icons;
}

} // namespace

const ProductIcons& product_icons() {
    // A failed load is cached as well; there is no second try.
    static const ProductIcons icons = load_product_icons();
    return icons;
}

void set_product_icon(GtkWindow* window) {
    GList* list = nullptr;
    for (const auto& icon : product_icons())
        list = g_list_append(list, icon.get());
    // The window takes its own references.
    gtk_window_set_icon_list(window, list);
    // Frees the links alone; the pictures stay owned by the cached list.
    g_list_free(list);
}

GVariant* icon_pixmaps(const ProductIcons& icons) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
    for (const auto& icon : icons)
        g_variant_builder_add_value(&list, icon_pixmap(icon.get()));
    return g_variant_builder_end(&list);
}

} // namespace orvane::gtk
