#include "commands/device_label.h"

#include "core/lifecycle/device_label.h"

namespace orvane {

std::string device_label(const Platform& platform) {
    return device_label_text(platform.host_name());
}

} // namespace orvane
