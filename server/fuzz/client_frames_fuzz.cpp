// Feeds arbitrary bytes as what a client sends on a live connection, whole and split into
// pieces, and checks that the split never changes what is read: the same control frames,
// or the same close code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/websocket_frames.h"

namespace {

using namespace orvane::server::websocket_frames;

struct Read {
    std::vector<std::string> controls; // opcode and payload of each, joined
    int close_code = 0;
};

Read read(std::string_view bytes, std::size_t piece) {
    ClientReader reader(200);
    Read result;
    for (std::size_t start = 0; start < bytes.size(); start += piece) {
        auto frames = reader.read(bytes.substr(start, piece));
        if (!frames) {
            result.close_code = static_cast<int>(frames.error().code);
            return result;
        }
        for (const ControlFrame& frame : *frames) {
            if (frame.payload.size() > 125)
                std::abort();
            result.controls.push_back(static_cast<char>(frame.opcode) + frame.payload);
        }
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Read whole = read(bytes, bytes.size() + 1);
    const Read split = read(bytes, piece);
    if (whole.close_code != split.close_code)
        std::abort();
    // A refusal may come after some control frames were read; until then both agree.
    const std::size_t common = std::min(whole.controls.size(), split.controls.size());
    for (std::size_t i = 0; i < common; ++i)
        if (whole.controls[i] != split.controls[i])
            std::abort();
    if (whole.close_code == 0 && whole.controls != split.controls)
        std::abort();
    return 0;
}
