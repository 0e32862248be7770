/*
 * Takes file drags from other programs away from WebKit and reports them to a callback stored on
 * the view. Motion and leave are reported at once. A drop takes two stages: the drop handler notes
 * the position and asks for the URI list, and the data handler later reads the files, reports them
 * and finishes the drag. The awaiting_uris flag links the stages and tells this data apart from
 * data that WebKit asked for itself.
 */
#include "gtk/file_drops.h"

#include "core/base/error_line.h"
#include "core/downloads/dropped_files.h"
#include "gtk/file_payload.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

namespace orvane::gtk {

namespace {

constexpr char k_uri_list_target[] = "text/uri-list";
constexpr char k_state_key[] = "orvane-file-drops";

struct FileDrops {
    FileDragSteps steps;
    // Set from the drop until the dropped URIs arrive.
    bool awaiting_uris = false;
    // Where the drop happened, kept for the step that is sent once the data has arrived.
    int drop_x = 0;
    int drop_y = 0;
};

// Needs the state that accept_file_drops sets; it is stored before the handlers are connected, so
// they find it.
FileDrops& state_of(GtkWidget* widget) {
    return *static_cast<FileDrops*>(g_object_get_data(G_OBJECT(widget), k_state_key));
}

// A drag from another program that offers a list of URIs.
bool is_file_drag(GdkDragContext* context) {
    // GTK knows the source widget just for drags that began in this program, such as those inside
    // the page.
    if (gtk_drag_get_source_widget(context) != nullptr)
        return false;
    const GdkAtom uri_list = gdk_atom_intern_static_string(k_uri_list_target);
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
         target = target->next) {
        // Atoms are interned, so equal names give equal atoms and no string comparison is needed.
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list)
            return true;
    }
    return false;
}

// WebKit's own handlers run after these; a drag these take never reaches them.
gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                   gpointer) {
    if (!is_file_drag(context))
        return FALSE;
    g_signal_stop_emission_by_name(widget, "drag-motion");
    // Each motion needs an answer to the source; this one accepts the drag as a copy.
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    state_of(widget).steps({{"phase", "over"}, {"x", x}, {"y", y}});
    return TRUE;
}

// GTK also sends a leave just before a drop, so the receiver sees "leave" and then "drop" and must
// not take the leave as a cancelled drag.
void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
    if (!is_file_drag(context))
        return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    state_of(widget).steps({{"phase", "leave"}});
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
    if (!is_file_drag(context))
        return FALSE;
    g_signal_stop_emission_by_name(widget, "drag-drop");
    FileDrops& drops = state_of(widget);
    // Set before the request, so that the handler recognises the answer whenever it comes.
    drops.awaiting_uris = true;
    drops.drop_x = x;
    drops.drop_y = y;
    // Only asks for the data; it arrives through "drag-data-received", and the drag stays
    // unfinished until then.
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string(k_uri_list_target), time);
    return TRUE;
}

void on_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                      GtkSelectionData* data, guint, guint time, gpointer) {
    FileDrops& drops = state_of(widget);
    // Without a drop of ours pending, the data answers a request by WebKit and must go on to its
    // handler.
    if (!drops.awaiting_uris)
        return;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    // Cleared before any early return, so that later data for WebKit is not taken by mistake.
    drops.awaiting_uris = false;
    const guchar* text = gtk_selection_data_get_data(data);
    const gint length = gtk_selection_data_get_length(data);
    // GTK gives a negative length when the transfer failed; that becomes an empty list instead of
    // a huge size after the cast.
    const std::string_view uris = text != nullptr && length > 0
                                      ? std::string_view(reinterpret_cast<const char*>(text),
                                                         static_cast<std::size_t>(length))
                                      : std::string_view{};
    const DropReading reading = read_dropped_uris(uris, k_largest_dropped_file);
    for (const std::string& refusal : reading.refusals)
        write_error_line("a dropped file was refused: " + refusal);
    // Nothing usable: the source is told that the drop failed, and no "drop" step is sent. If some
    // files were refused and others read, the readable ones are still delivered.
    if (reading.files.empty()) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return;
    }
    drops.steps({{"phase", "drop"},
                 {"x", drops.drop_x},
                 {"y", drops.drop_y},
                 {"files", files_payload(reading.files)}});
    // The second flag stays FALSE so that the source is not asked to delete its files, as it would
    // be for a move.
    gtk_drag_finish(context, TRUE, FALSE, time);
}

} // namespace

void accept_file_drops(WebKitWebView* view, FileDragSteps steps) {
    auto* drops = new FileDrops{std::move(steps)};
    g_object_set_data_full(G_OBJECT(view), k_state_key, drops,
                           [](gpointer data) { delete static_cast<FileDrops*>(data); });
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), nullptr);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), nullptr);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), nullptr);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), nullptr);
}

} // namespace orvane::gtk
