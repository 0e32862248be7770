/*
 * Turns files held in memory into the JSON array that both pasted and dropped files are sent in.
 * Each file becomes an object with its name, a guessed MIME type and its bytes in base64, since
 * JSON strings cannot carry arbitrary bytes.
 */
#include "gtk/file_payload.h"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <string_view>

namespace orvane::gtk {

namespace {

// The guess uses both the name and the content, and is taken even when GLib marks it as uncertain.
std::string mime_type_of(const DroppedFile& file) {
    gboolean uncertain = FALSE;
    const auto* bytes = reinterpret_cast<const guchar*>(file.bytes.data());
    std::unique_ptr<gchar, decltype(&g_free)> guess(
        g_content_type_guess(file.name.c_str(), bytes, file.bytes.size(), &uncertain), &g_free);
    std::unique_ptr<gchar, decltype(&g_free)> mime(g_content_type_get_mime_type(guess.get()),
                                                   &g_free);
    // An unknown type stays empty, as a browser leaves it; the page then goes by the name.
    if (mime == nullptr || std::string_view(mime.get()) == "application/octet-stream")
        return "";
    return mime.get();
}

nlohmann::json file_payload(const DroppedFile& file) {
    std::unique_ptr<gchar, decltype(&g_free)> data(
        g_base64_encode(reinterpret_cast<const guchar*>(file.bytes.data()), file.bytes.size()),
        &g_free);
    return {{"name", file.name}, {"type", mime_type_of(file)}, {"data", data.get()}};
}

} // namespace

nlohmann::json files_payload(const std::vector<DroppedFile>& files) {
    // Starts as an array because a default JSON value is null; no files thus give [] and the order
    // of the input is kept.
    nlohmann::json payload = nlohmann::json::array();
    for (const DroppedFile& file : files)
        payload.push_back(file_payload(file));
    return payload;
}

} // namespace orvane::gtk
