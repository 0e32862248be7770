/*
 * Hands addresses and files over to other desktop programs. Web addresses are checked and then go
 * to the default handler. Revealing files prefers the file manager's D-Bus interface and otherwise
 * opens a folder through that same handler. The D-Bus request is asynchronous, so its failure
 * arrives after the caller was told of success and is dealt with in a callback.
 */
#include "gtk/opener.h"

#include "gtk/launcher_badge.h"

#include <gio/gio.h>

#include <cstdio>
#include <memory>

namespace orvane::gtk {

namespace {

using StringPtr = std::unique_ptr<char, decltype(&g_free)>;

// g_filename_to_uri takes only absolute paths, which reveal_items checks beforehand; it escapes
// special characters, so a space becomes %20.
Result<std::string> file_uri(const std::filesystem::path& path) {
    g_autoptr(GError) error = nullptr;
    StringPtr uri(g_filename_to_uri(path.c_str(), nullptr, &error), &g_free);
    if (!uri)
        return fail("cannot name " + path.string() + ": " + error->message);
    return std::string(uri.get());
}

struct FolderFallback {
    std::string folder_uri;
};

// Owns the heap record passed with the call and frees it on every way out. Without a reply the
// folder is opened instead; no caller is left to receive an error by then, so it goes to stderr.
void on_show_items_done(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<FolderFallback> fallback(static_cast<FolderFallback*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply)
        return;
    if (auto opened = open_with_default_handler(fallback->folder_uri); !opened)
        std::fprintf(stderr, "orvane-chat: %s\n", opened.error().message.c_str());
}

constexpr const char* k_file_manager_name = "org.freedesktop.FileManager1";

// Whether a file manager answers on the bus now or would be started for a call.
bool file_manager_on_bus(GDBusConnection* bus) {
    // Running services are asked for first, then those the bus could start. Each query blocks for
    // at most 2 seconds, and a failed one counts as no match.
    for (const char* method : {"ListNames", "ListActivatableNames"}) {
        g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply == nullptr)
            continue;
        // The strings belong to the reply, so just the array holding them is freed.
        g_autofree const gchar** names = nullptr;
        g_variant_get(reply, "(^a&s)", &names);
        for (const gchar** name = names; name != nullptr && *name != nullptr; ++name)
            if (g_strcmp0(*name, k_file_manager_name) == 0)
                return true;
    }
    return false;
}

// Opens the folder with the program the desktop has for folders; fails when it has none.
Result<void> open_folder(const std::string& folder_uri) {
    g_autoptr(GAppInfo) handler = g_app_info_get_default_for_type("inode/directory", FALSE);
    if (handler == nullptr)
        return fail("no file manager is installed to show the file");
    return open_with_default_handler(folder_uri);
}

} // namespace

Result<void> open_with_default_handler(const std::string& uri) {
    g_autoptr(GError) error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error))
        return fail("cannot open " + uri + ": " + error->message);
    return {};
}

Result<void> open_web_address(const std::string& url) {
    // The encoded flag keeps percent escapes as they were written, so %2F in a path does not turn
    // into a slash on the way through.
    g_autoptr(GUri) parsed = g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    const char* scheme = parsed ? g_uri_get_scheme(parsed) : nullptr;
    const char* host = parsed ? g_uri_get_host(parsed) : nullptr;
    const bool web = scheme != nullptr && (g_ascii_strcasecmp(scheme, "https") == 0 ||
                                           g_ascii_strcasecmp(scheme, "http") == 0);
    // A missing host and an empty one are both refused; mailto:someone already fails on its
    // scheme.
    if (!web || host == nullptr || *host == '\0')
        return fail("Not allowed to open url " + url);
    // The launcher hands the address to the handler as one argument; no shell reads it.
    g_autofree char* address = g_uri_to_string(parsed);
    return open_with_default_handler(address);
}

Result<void> reveal_items(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty())
        return fail("no item to reveal");
    std::vector<std::string> uris;
    // Every path is checked before the bus is touched, so one missing or relative path fails the
    // whole request and nothing is shown.
    for (const auto& path : paths) {
        std::error_code error;
        if (!path.is_absolute() || !std::filesystem::exists(path, error))
            return fail("cannot reveal " + path.string() + ": no such file");
        auto uri = file_uri(path);
        if (!uri)
            return uri.error();
        uris.push_back(std::move(*uri));
    }
    // Only the first item's folder is kept for the fallback, even when the items lie in several.
    auto folder = file_uri(paths.front().parent_path());
    if (!folder)
        return folder.error();

    g_autoptr(GDBusConnection) bus =
        session_bus_present() ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
    if (bus == nullptr || !file_manager_on_bus(bus))
        return open_folder(*folder);

    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const auto& uri : uris)
        g_variant_builder_add(&items, "s", uri.c_str());
    // Asynchronous: starting a file manager can take seconds and the UI must not wait.
    g_dbus_connection_call(
        bus, k_file_manager_name, "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 10000,
        nullptr, on_show_items_done, new FolderFallback{std::move(*folder)});
    return {};
}

} // namespace orvane::gtk
