#pragma once

#include "platform/platform.h"

#include <string>

namespace orvane {

// "{host} (linux)" for this computer; never fails.
std::string device_label(const Platform& platform);

} // namespace orvane
