/*
 * Composes the device label from a checked host name and the operating system fixed at build time.
 */
#include "core/lifecycle/device_label.h"

#include "common/utf8.h"

namespace orvane {

std::string device_label_text(std::string_view host_name) {
    const std::string_view host =
        host_name.empty() || !common::is_valid_utf8(host_name) ? "device" : host_name;
    return std::string(host) + " (" + std::string(k_device_os) + ")";
}

} // namespace orvane
