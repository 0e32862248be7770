#pragma once

#include "core/dispatch/command_arguments.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

namespace orvane {

// The notification a page's shell.notify asks for, named as the web's Notification names them:
//   {title, body, icon?: a base64 data URL, actions?: [{action, title, type?: "button" | "text"}]}
// An icon that is no base64 data URL leaves the program's icon.
Result<NotificationContent> notification_request(const CommandArguments& args);

// The bytes of a `data:<type>;base64,` URL; empty for anything else.
std::string image_from_data_url(std::string_view url);

} // namespace orvane
