#include "core/dispatch/notification_request.h"

#include <openssl/evp.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvane {

namespace {

Result<NotificationAction> action_request(const CommandArguments& args) {
    auto id = args.text("action");
    if (!id) {
        return id.error();
    }
    auto title = args.text("title");
    if (!title) {
        return title.error();
    }
    NotificationAction action{std::move(*id), std::move(*title), NotificationActionKind::button};
    if (!args.has("type")) {
        return action;
    }
    auto type = args.text("type");
    if (!type) {
        return type.error();
    }
    if (*type == "text") {
        action.kind = NotificationActionKind::reply;
    } else if (*type != "button") {
        return fail("an action's `type` must be \"button\" or \"text\"");
    }
    return action;
}

} // namespace

std::string image_from_data_url(std::string_view url) {
    constexpr std::string_view k_scheme = "data:";
    constexpr std::string_view k_marker = ";base64,";
    if (!url.starts_with(k_scheme)) {
        return {};
    }
    const std::size_t start = url.find(k_marker);
    // The media type is the page's guess; the picture's own bytes tell what it is.
    if (start == std::string_view::npos ||
        url.substr(0, start).find(',') != std::string_view::npos) {
        return {};
    }
    const std::string_view payload = url.substr(start + k_marker.size());
    // Standard base64 comes in whole groups of four; a bad character fails the decoding.
    if (payload.empty() || payload.size() % 4 != 0) {
        return {};
    }
    std::string bytes(payload.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(payload.data()),
                                        static_cast<int>(payload.size()));
    if (written < 0) {
        return {};
    }
    // The decoder counts the padding as zero bytes.
    const auto padding = static_cast<std::size_t>(
        std::count(payload.end() - std::min<std::size_t>(2, payload.size()), payload.end(), '='));
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

Result<NotificationContent> notification_request(const CommandArguments& args) {
    auto title = args.text("title");
    if (!title) {
        return title.error();
    }
    auto body = args.text("body");
    if (!body) {
        return body.error();
    }
    NotificationContent content{std::move(*title), std::move(*body), {}, {}};
    if (args.has("icon")) {
        auto icon = args.text("icon");
        if (!icon) {
            return icon.error();
        }
        content.icon = image_from_data_url(*icon);
    }
    if (args.has("actions")) {
        auto actions = args.objects("actions");
        if (!actions) {
            return actions.error();
        }
        for (const CommandArguments& item : *actions) {
            auto action = action_request(item);
            if (!action) {
                return action.error();
            }
            content.actions.push_back(std::move(*action));
        }
    }
    return content;
}

} // namespace orvane
