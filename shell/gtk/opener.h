#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::gtk {

// Opens the URL with the user's default handler (the browser for http and https).
Result<void> open_with_default_handler(const std::string& uri);

// Opens a web address in the user's browser: only one that parses as http or https with a
// host; anything else is refused with "Not allowed to open url {url}".
Result<void> open_web_address(const std::string& url);

// Shows the items selected in the file manager (org.freedesktop.FileManager1); where none is
// on the session bus, opens the folder of the first item with the desktop's program for
// folders, and fails when there is none.
Result<void> reveal_items(const std::vector<std::filesystem::path>& paths);

} // namespace orvane::gtk
