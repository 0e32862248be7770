// The window-state reader takes whatever is on disk: a damaged or hostile file must give a
// failure, never a crash, and anything it accepts must survive a write and a re-read.

#include "core/windows/window_state_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto states = orvane::parse_window_states(text);
    if (!states)
        return 0;
    auto again = orvane::parse_window_states(orvane::serialize_window_states(*states));
    if (!again || *again != *states)
        std::abort();
    const std::vector<orvane::Monitor> monitors{
        {"left", {{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}, 1.0},
        {"right", {{1920, -200}, {2560, 1440}}, {{1920, -200}, {2560, 1440}}, 2.0},
    };
    for (const auto& entry : *states)
        (void)orvane::has_corner_inside(entry.second, monitors);
    return 0;
}
