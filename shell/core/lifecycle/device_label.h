#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The operating system the shell was built for, as it appears in the device label.
inline constexpr std::string_view k_device_os = "linux";

// "{host} (linux)"; the host is "device" when it is empty or not valid UTF-8.
std::string device_label_text(std::string_view host_name);

} // namespace orvane
