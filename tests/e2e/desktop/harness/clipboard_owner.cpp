// Holds the picture file named on its command line on the clipboard, as an image editor's
// "Copy" does, for end-to-end tests of pasting. It prints "ready" once the clipboard is its.
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) {
        std::fputs("usage: orvane_clipboard_owner PICTURE\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(argv[1], &error);
    if (picture == nullptr) {
        std::fprintf(stderr, "%s\n", error->message);
        g_error_free(error);
        return 1;
    }
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), picture);
    g_object_unref(picture);
    std::puts("ready");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
