// A window that offers the URIs on its command line as a text/uri-list drag, as a file
// manager does, for end-to-end tests of drops from other programs. It prints "ready" once
// on screen and one line when a drag ends: "dropped" or "failed".
#include <gtk/gtk.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<gchar*> uris;

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    gtk_selection_data_set_uris(data, uris.data());
}

gboolean on_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
    std::puts("failed");
    std::fflush(stdout);
    return FALSE;
}

void on_end(GtkWidget*, GdkDragContext* context, gpointer) {
    if (gdk_drag_drop_succeeded(context)) {
        std::puts("dropped");
        std::fflush(stdout);
    }
}

gboolean on_map(GtkWidget*, GdkEvent*, gpointer) {
    std::puts("ready");
    std::fflush(stdout);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    for (int i = 1; i < argc; ++i)
        uris.push_back(argv[i]);
    uris.push_back(nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("files"));
    gtk_container_add(GTK_CONTAINER(window), box);

    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(targets, 0);
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_set_target_list(box, targets);
    gtk_target_list_unref(targets);

    g_signal_connect(box, "drag-data-get", G_CALLBACK(on_data_get), nullptr);
    g_signal_connect(box, "drag-failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(on_end), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(on_map), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
