#include "platform/gtk/tray_icon_image.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <memory>
#include <numbers>
#include <vector>

namespace orvane::gtk {

namespace {

constexpr int icon_size = 32;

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

} // namespace

GObjectPtr<GdkPixbuf> draw_product_icon() {
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon_size, icon_size));
    {
        std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
        draw(context.get());
    }
    cairo_surface_flush(surface.get());
    return GObjectPtr<GdkPixbuf>(
        gdk_pixbuf_get_from_surface(surface.get(), 0, 0, icon_size, icon_size));
}

GVariant* icon_pixmaps(GdkPixbuf* icon) {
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

    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
    g_variant_builder_add_value(
        &list, g_variant_new("(ii@ay)", width, height,
                             g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(),
                                                       argb.size(), sizeof(guint8))));
    return g_variant_builder_end(&list);
}

} // namespace orvane::gtk
