// A page's notification request is outside input: any JSON arguments must give a notification
// or a failure, never a crash, and an icon only from a well-formed base64 data URL.

#include "core/dispatch/notification_request.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Three quarters of the payload's length at most: base64 never decodes to more.
    if (orvane::image_from_data_url(text).size() > size * 3 / 4)
        std::abort();
    const nlohmann::json args = nlohmann::json::parse(text, nullptr, false);
    if (!args.is_object())
        return 0;
    auto content = orvane::notification_request(orvane::CommandArguments("shell.notify", args));
    if (content && !args.contains("icon") && !content->icon.empty())
        std::abort();
    return 0;
}
