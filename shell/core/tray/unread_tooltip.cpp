/*
 * Builds the tooltip by appending the count and its noun to the product name, with the singular
 * only at 1.
 */
#include "core/tray/unread_tooltip.h"

#include "core/lifecycle/app_config.h"

namespace orvane {

std::string unread_tooltip(std::uint32_t count) {
    std::string tooltip(k_product_name);
    if (count == 0) {
        return tooltip;
    }
    tooltip +=
        " \u2014 " + std::to_string(count) + (count == 1 ? " unread message" : " unread messages");
    return tooltip;
}

} // namespace orvane
