#include "gtk/product_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <memory>
#include <numbers>
#include <vector>

namespace orvane::gtk {

namespace {

// The drawing is laid out on a 32 x 32 grid and scaled to each size.
constexpr double grid_size = 32;

struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

void draw(cairo_t* cr) {
    constexpr double pi = std::numbers::pi;
    // The disc, in the product's blue.
    cairo_arc(cr, 16, 16, 15, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.15, 0.39, 0.92);
    cairo_fill(cr);

    // A rounded speech bubble with a tail at its lower left.
    const double left = 8, top = 9, right = 24, bottom = 20, radius = 4;
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - radius, top + radius, radius, -pi / 2, 0);
    cairo_arc(cr, right - radius, bottom - radius, radius, 0, pi / 2);
    cairo_line_to(cr, 14, bottom);
    cairo_line_to(cr, 10, 24);
    cairo_line_to(cr, 11, bottom);
    cairo_arc(cr, left + radius, bottom - radius, radius, pi / 2, pi);
    cairo_arc(cr, left + radius, top + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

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
    return g_variant_new(
        "(ii@ay)", width, height,
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), sizeof(guint8)));
}

GObjectPtr<GdkPixbuf> draw_at(int size) {
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    {
        std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
        cairo_scale(context.get(), size / grid_size, size / grid_size);
        draw(context.get());
    }
    cairo_surface_flush(surface.get());
    return GObjectPtr<GdkPixbuf>(gdk_pixbuf_get_from_surface(surface.get(), 0, 0, size, size));
}

ProductIcons draw_product_icons() {
    ProductIcons icons;
    for (const int size : product_icon_sizes) {
        if (auto icon = draw_at(size))
            icons.push_back(std::move(icon));
    }
    return icons;
}

} // namespace

const ProductIcons& product_icons() {
    static const ProductIcons icons = draw_product_icons();
    return icons;
}

void set_product_icon(GtkWindow* window) {
    GList* list = nullptr;
    for (const auto& icon : product_icons())
        list = g_list_append(list, icon.get());
    // The window takes its own references.
    gtk_window_set_icon_list(window, list);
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
