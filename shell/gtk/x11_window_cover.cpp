#include "gtk/x11_window_cover.h"

#include "core/windows/window_cover.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane::gtk {

namespace {

struct XFreeDeleter {
    void operator()(::Window* windows) const {
        if (windows != nullptr)
            XFree(windows);
    }
};
using Children = std::unique_ptr<::Window, XFreeDeleter>;

struct Tree {
    ::Window root = None;
    ::Window parent = None;
    Children children;
    unsigned count = 0;
};

std::optional<Tree> query_tree(Display* display, ::Window window) {
    Tree tree;
    ::Window* children = nullptr;
    if (!XQueryTree(display, window, &tree.root, &tree.parent, &children, &tree.count))
        return std::nullopt;
    tree.children.reset(children);
    return tree;
}

PhysicalRect outer_rect(const XWindowAttributes& attributes) {
    const auto border = static_cast<unsigned>(2 * attributes.border_width);
    return {{attributes.x, attributes.y},
            {static_cast<unsigned>(attributes.width) + border,
             static_cast<unsigned>(attributes.height) + border}};
}

// A window hides what lies beneath it when it is shown and draws opaque pixels: an
// input-only window draws nothing, and one with an alpha channel may let the window below
// show through.
bool hides_beneath(const XWindowAttributes& attributes) {
    return attributes.map_state == IsViewable && attributes.c_class == InputOutput &&
           attributes.depth != 32;
}

std::optional<bool> covered(Display* display, ::Window window) {
    // The root's child that holds the window: the window manager's frame, or the window.
    ::Window top_level = window;
    std::optional<Tree> tree = query_tree(display, top_level);
    while (tree && tree->parent != tree->root && tree->parent != None) {
        top_level = tree->parent;
        tree = query_tree(display, top_level);
    }
    if (!tree)
        return std::nullopt;
    const std::optional<Tree> stacking = query_tree(display, tree->root);
    if (!stacking)
        return std::nullopt;

    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, top_level, &attributes))
        return std::nullopt;
    const PhysicalRect target = outer_rect(attributes);
    // The root's children run bottom to top.
    const ::Window* first = stacking->children.get();
    const ::Window* end = first + stacking->count;
    const ::Window* own = std::find(first, end, top_level);
    if (own == end)
        return std::nullopt;
    std::vector<PhysicalRect> above;
    for (const ::Window* other = own + 1; other != end; ++other) {
        if (XGetWindowAttributes(display, *other, &attributes) && hides_beneath(attributes))
            above.push_back(outer_rect(attributes));
    }
    return fully_covered(target, above);
}

} // namespace

std::optional<bool> x11_window_covered(GdkWindow* window) {
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display))
        return std::nullopt;
    // A window may vanish between two requests.
    gdk_x11_display_error_trap_push(display);
    const auto answer = covered(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window));
    if (gdk_x11_display_error_trap_pop(display) != 0)
        return std::nullopt;
    return answer;
}

} // namespace orvane::gtk
