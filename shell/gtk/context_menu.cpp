/*
 * Rebuilds WebKit's context menu each time it is about to open. The handler first removes items
 * outside the kept list, then adds the picture-saving item, swaps Paste for one that also takes
 * files, and last cleans up the separators. That order matters, because the added items are not
 * stock actions and the trimming would remove them. The save callback lives on the view, and the
 * menu's action points at it.
 */
#include "gtk/context_menu.h"

#include "gtk/clipboard_files.h"
#include "gtk/gobject_ptr.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvane::gtk {

namespace {

constexpr char k_state_key[] = "orvane-context-menu";
constexpr char k_save_image_label[] = "Save Image to Downloads";

// WebKit's items that work here; every other one opens windows or writes files of its own.
constexpr std::array k_kept_actions{
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
};

// Separators are tested first because their stock action is not in the list; dropping them here
// would merge the groups that tidy_separators later sorts out.
bool kept(WebKitContextMenuItem* item) {
    if (webkit_context_menu_item_is_separator(item))
        return true;
    return std::ranges::find(k_kept_actions, webkit_context_menu_item_get_stock_action(item)) !=
           k_kept_actions.end();
}

// Separators only between groups: none first, last or twice in a row.
void tidy_separators(WebKitContextMenu* menu) {
    // Turns true at the first real item and stays so; a separator met before that is a leading
    // one.
    bool after_item = false;
    // The loop walks a copy because removing an item changes the menu's own list.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    // The separator kept since the last real item, if there is one. For separator, Copy,
    // separator, separator, Paste, separator: the first goes because no item precedes it, the
    // third because one is pending, and the last after the loop, leaving Copy, separator, Paste.
    WebKitContextMenuItem* pending = nullptr;
    for (GList* node = items; node != nullptr; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        if (!webkit_context_menu_item_is_separator(item)) {
            after_item = true;
            pending = nullptr;
            continue;
        }
        if (!after_item || pending != nullptr) {
            webkit_context_menu_remove(menu, item);
            continue;
        }
        pending = item;
    }
    // Still pending here means that no item followed it, so it would end the menu.
    if (pending != nullptr)
        webkit_context_menu_remove(menu, pending);
    g_list_free(items);
}

void on_save_image(GSimpleAction*, GVariant*, gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
}

// Tries files first and falls back to WebKit's editing command when nothing was handed over, so
// one activation never pastes twice.
void on_paste(GSimpleAction*, GVariant*, gpointer view) {
    auto* web_view = WEBKIT_WEB_VIEW(view);
    if (!paste_clipboard_files(web_view))
        webkit_web_view_execute_editing_command(web_view, WEBKIT_EDITING_COMMAND_PASTE);
}

// WebKit's Paste hands the page nothing for a picture or copied files; this Paste hands them
// over as Control+V does, and pastes anything else as WebKit's would.
void paste_files_too(WebKitWebView* view, WebKitContextMenu* menu) {
    // The menu's own list is enough here, since the function returns right after its first change
    // and never steps on through a changed list.
    GList* items = webkit_context_menu_get_items(menu);
    for (GList* node = items; node != nullptr; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        if (webkit_context_menu_item_get_stock_action(item) != WEBKIT_CONTEXT_MENU_ACTION_PASTE)
            continue;
        GAction* webkit_paste = webkit_context_menu_item_get_gaction(item);
        // WebKit can leave its Paste disabled when it sees nothing it could paste, so a picture or
        // files on the clipboard enable the new item as well.
        const bool enabled = (webkit_paste != nullptr && g_action_get_enabled(webkit_paste)) ||
                             clipboard_holds_files(view);
        GObjectPtr<GSimpleAction> action(g_simple_action_new("paste-files-too", nullptr));
        g_simple_action_set_enabled(action.get(), enabled);
        g_signal_connect(action.get(), "activate", G_CALLBACK(on_paste), view);
        // Taken before the removal, which invalidates the node; the new item then lands in the
        // same place.
        const gint position = g_list_position(items, node);
        webkit_context_menu_remove(menu, item);
        webkit_context_menu_insert(
            menu,
            webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), "Paste", nullptr),
            position);
        return;
    }
}

gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*,
                         WebKitHitTestResult* hit, gpointer) {
    // Copied for the same reason as in tidy_separators: the loop removes items while walking.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* node = items; node != nullptr; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        if (!kept(item))
            webkit_context_menu_remove(menu, item);
    }
    g_list_free(items);

    auto* save_image =
        static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(view), k_state_key));
    // The stored function may be empty, which means the view offers no saving; calling it then
    // would throw, so the item is not added at all.
    if (*save_image && webkit_hit_test_result_context_is_image(hit)) {
        GObjectPtr<GSimpleAction> action(g_simple_action_new("save-image", nullptr));
        g_signal_connect(action.get(), "activate", G_CALLBACK(on_save_image), save_image);
        webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
        webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(
                                             G_ACTION(action.get()), k_save_image_label, nullptr));
    }
    // Must follow the trimming loop, which would drop the replacement Paste as a non-stock item.
    paste_files_too(view, menu);
    tidy_separators(menu);
    // Nothing left to offer: no menu at all.
    return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

} // namespace

// Call once per view. A second handler would trim away the Paste that the first one had put in,
// and the stored callback would be replaced.
void trim_context_menu(WebKitWebView* view, std::function<void()> save_image) {
    g_object_set_data_full(G_OBJECT(view), k_state_key,
                           new std::function<void()>(std::move(save_image)),
                           [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

} // namespace orvane::gtk
