// Feeds arbitrary text to the ISO 8601 reader. Whatever it accepts must write back out as a
// time it reads again to the same instant.
#include "core/iso_time.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace orvane::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto time = parse_iso8601(text);
    if (!time)
        return 0;
    const auto again = parse_iso8601(to_iso8601(*time));
    if (!again || *again != *time)
        std::abort();
    return 0;
}
