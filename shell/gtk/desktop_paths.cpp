#include "gtk/desktop_paths.h"

#include "core/lifecycle/app_config.h"

#include <glib.h>

namespace orvane::gtk {

Result<std::filesystem::path> app_config_dir() {
    const char* base = g_get_user_config_dir();
    if (base == nullptr || *base == '\0')
        return fail("no configuration folder for this user");
    return std::filesystem::path(base) / std::string(k_identifier);
}

Result<std::filesystem::path> user_downloads_dir() {
    if (const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
        downloads != nullptr && *downloads != '\0')
        return std::filesystem::path(downloads);
    const char* home = g_get_home_dir();
    if (home == nullptr || *home == '\0')
        return fail("no Downloads folder for this user");
    return std::filesystem::path(home) / "Downloads";
}

} // namespace orvane::gtk
