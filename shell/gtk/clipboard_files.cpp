/*
 * Lets a webview take pictures and copied files from the clipboard, which its page would not
 * otherwise receive. Registering a view stores the callback on it and hooks its key presses; the
 * same stored callback marks the view as taking files for the context menu's Paste. A paste with
 * text goes back to WebKit, and otherwise file URIs or a picture become DroppedFile values sent as
 * one JSON payload.
 */
#include "gtk/clipboard_files.h"

#include "core/base/error_line.h"
#include "core/downloads/dropped_files.h"
#include "gtk/file_payload.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

namespace orvane::gtk {

namespace {

constexpr char k_state_key[] = "orvane-clipboard-files";
constexpr char k_pasted_picture_name[] = "Pasted image.png";

// The mask drops lock keys such as Caps Lock and Num Lock, so Control+V still matches with them
// on, while Control+Shift+V does not. Caps Lock turns the key value into a capital V, hence both.
bool is_paste_shortcut(const GdkEventKey* event) {
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    return modifiers == GDK_CONTROL_MASK &&
           (event->keyval == GDK_KEY_v || event->keyval == GDK_KEY_V);
}

std::vector<DroppedFile> picture_of(GtkClipboard* clipboard) {
    std::unique_ptr<GdkPixbuf, decltype(&g_object_unref)> picture(
        gtk_clipboard_wait_for_image(clipboard), &g_object_unref);
    if (picture == nullptr)
        return {};
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(picture.get(), &buffer, &size, "png", nullptr, nullptr))
        return {};
    // PNG data contains zero bytes, so the string is built with the size and not as a C string.
    DroppedFile file{k_pasted_picture_name, std::string(buffer, size)};
    g_free(buffer);
    return {std::move(file)};
}

std::vector<DroppedFile> files_of(GtkClipboard* clipboard) {
    std::unique_ptr<gchar*, decltype(&g_strfreev)> uris(gtk_clipboard_wait_for_uris(clipboard),
                                                        &g_strfreev);
    if (uris == nullptr)
        return {};
    std::string list;
    // Rebuilds the text/uri-list form, one URI per CRLF line, so that pasted and dropped files go
    // through the same reader and size limit.
    for (gchar** uri = uris.get(); *uri != nullptr; ++uri)
        list += std::string(*uri) + "\r\n";
    DropReading reading = read_dropped_uris(list, k_largest_dropped_file);
    for (const std::string& refusal : reading.refusals)
        write_error_line("a pasted file was refused: " + refusal);
    return std::move(reading.files);
}

// TRUE ends the key press here, before WebKit's default handler; FALSE leaves it to WebKit, so its
// own paste still happens.
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
    return is_paste_shortcut(event) && paste_clipboard_files(WEBKIT_WEB_VIEW(widget));
}

} // namespace

void accept_clipboard_files(WebKitWebView* view, ClipboardFiles files) {
    g_object_set_data_full(G_OBJECT(view), k_state_key, new ClipboardFiles(std::move(files)),
                           [](gpointer data) { delete static_cast<ClipboardFiles*>(data); });
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_key_press), nullptr);
}

bool paste_clipboard_files(WebKitWebView* view) {
    auto* deliver = static_cast<ClipboardFiles*>(g_object_get_data(G_OBJECT(view), k_state_key));
    if (deliver == nullptr)
        return false;
    GtkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(view), GDK_SELECTION_CLIPBOARD);
    if (gtk_clipboard_wait_is_text_available(clipboard))
        return false;
    // URIs come before the picture: a clipboard offering both gives the files themselves, not a
    // PNG made from the image.
    std::vector<DroppedFile> files =
        gtk_clipboard_wait_is_uris_available(clipboard)    ? files_of(clipboard)
        : gtk_clipboard_wait_is_image_available(clipboard) ? picture_of(clipboard)
                                                           : std::vector<DroppedFile>{};
    if (files.empty())
        return false;
    (*deliver)({{"files", files_payload(files)}});
    return true;
}

// Asks which formats are offered without reading them, so true does not promise that a file will
// be accepted.
bool clipboard_holds_files(WebKitWebView* view) {
    if (g_object_get_data(G_OBJECT(view), k_state_key) == nullptr)
        return false;
    GtkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(view), GDK_SELECTION_CLIPBOARD);
    return gtk_clipboard_wait_is_uris_available(clipboard) ||
           gtk_clipboard_wait_is_image_available(clipboard);
}

} // namespace orvane::gtk
