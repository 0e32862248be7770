/*
 * Replaces WebKit's handling of a page's file picker with a GTK dialog that is sized and placed
 * before it is shown. The request is answered later, from the dialog's response, so a reference to
 * it travels with the dialog in a heap object that the response handler frees. Each response
 * either hands over the chosen paths or cancels the request, and then destroys the dialog.
 */
#include "gtk/file_chooser.h"

#include "core/windows/dialog_placement.h"
#include "gtk/gobject_ptr.h"
#include "gtk/monitors.h"

#include <gtk/gtk.h>

namespace orvane::gtk {

namespace {

// The chooser's size where there is room for it, in logical pixels.
constexpr int k_preferred_width = 900;
constexpr int k_preferred_height = 640;

// The request the dialog answers; it holds the page's picker open until then.
struct OpenChooser {
    GObjectPtr<WebKitFileChooserRequest> request;
};

// Works out the place in physical pixels and converts back, because GTK takes logical ones. At
// scale 2 the preferred 900 by 640 goes in as 1800 by 1280, and an unreduced result comes back as
// 900 by 640.
void place(GtkWindow* dialog, GtkWidget* page_window) {
    GdkWindow* native = gtk_widget_get_window(page_window);
    GdkDisplay* display = gtk_widget_get_display(page_window);
    // A page window that is not realized has no native window yet, so the primary monitor stands
    // in. With no monitor at all, the dialog keeps GTK's own size and place.
    GdkMonitor* gdk_monitor = native != nullptr ? gdk_display_get_monitor_at_window(display, native)
                                                : gdk_display_get_primary_monitor(display);
    if (gdk_monitor == nullptr)
        return;
    const Monitor monitor = to_monitor(gdk_monitor);
    const double scale = monitor.scale_factor;
    const PhysicalRect placed =
        dialog_placement(monitor.work_area,
                         {static_cast<std::uint32_t>(to_physical(k_preferred_width, scale)),
                          static_cast<std::uint32_t>(to_physical(k_preferred_height, scale))},
                         scale);
    // Turns off GTK's automatic placement, so that the move below decides the position.
    gtk_window_set_position(dialog, GTK_WIN_POS_NONE);
    gtk_window_set_default_size(dialog, to_logical(placed.size.width, scale),
                                to_logical(placed.size.height, scale));
    gtk_window_move(dialog, to_logical(placed.position.x, scale),
                    to_logical(placed.position.y, scale));
}

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    // Takes back ownership of the object made in on_run_file_chooser, so the request is released
    // on both paths. The dialog is destroyed below, so this runs once for each dialog.
    const std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(data));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        // The array takes over the file name strings and frees them with g_free. That is why only
        // the list's nodes are freed below; freeing the strings there too would free them twice.
        GPtrArray* paths = g_ptr_array_new_with_free_func(g_free);
        for (GSList* file = files; file != nullptr; file = file->next)
            g_ptr_array_add(paths, file->data);
        g_slist_free(files);
        // WebKit expects a null-terminated array: two chosen files make three entries.
        g_ptr_array_add(paths, nullptr);
        webkit_file_chooser_request_select_files(
            open->request.get(), reinterpret_cast<const gchar* const*>(paths->pdata));
        g_ptr_array_unref(paths);
    } else {
        // Escape and closing the window end up here as well as the Cancel button. The request must
        // still be answered, or the page's picker stays open.
        webkit_file_chooser_request_cancel(open->request.get());
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
    // For a view outside any window this returns the topmost widget, which need not be a window;
    // hence the check before using it as the parent.
    GtkWidget* page_window = gtk_widget_get_toplevel(GTK_WIDGET(view));
    const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(multiple ? "Select Files" : "Select File",
                                    GTK_IS_WINDOW(page_window) ? GTK_WINDOW(page_window) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    // The answer is given as file names, which remote locations may not have.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(chooser, filter);
    // Starts from the page's earlier choice; with several files, just the first is selected again.
    if (const gchar* const* selected = webkit_file_chooser_request_get_selected_files(request);
        selected != nullptr && selected[0] != nullptr)
        gtk_file_chooser_select_filename(chooser, selected[0]);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    place(GTK_WINDOW(dialog), page_window);
    // The extra reference keeps the request alive after this handler returns, until on_response
    // answers it.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response),
                     new OpenChooser{ref_object(request)});
    gtk_widget_show(dialog);
    // Tells WebKit that the request is handled, so it does not open its own chooser.
    return TRUE;
}

} // namespace

void fit_file_chooser(WebKitWebView* view) {
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
}

} // namespace orvane::gtk
