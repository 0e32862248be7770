#pragma once

#include "common/result.h"

#include <boost/beast/websocket/rfc6455.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The framing of live connections once their handshake is done. The service writes whole
// frames itself, so one encoded event is shared by every connection it goes to and a
// connection's waiting frames leave in one write; it reads only what a receive-only
// connection must answer.
namespace orvane::server::websocket_frames {

using CloseCode = boost::beast::websocket::close_code;

enum class Opcode : std::uint8_t {
    continuation = 0x0,
    text = 0x1,
    binary = 0x2,
    close = 0x8,
    ping = 0x9,
    pong = 0xA,
};

// One final frame as a server sends it: unmasked, its length in the shortest form.
std::string encode(Opcode opcode, std::string_view payload);

// A close frame carrying `code` and `reason` (cut to fit a control frame).
std::string encode_close(CloseCode code, std::string_view reason);

// A control frame the client sent, its payload unmasked.
struct ControlFrame {
    Opcode opcode;
    std::string payload;
};

// Why the client's stream cannot be read on: the close code to answer with.
struct Violation {
    CloseCode code = CloseCode::protocol_error;
    std::string reason;
};

// Reads what a client sends from bytes as they arrive, in pieces of any size. Data messages
// are checked against the size limit and dropped; control frames are handed back.
class ClientReader {
  public:
    explicit ClientReader(std::size_t message_limit);

    // The control frames completed by `bytes`, in order, or the violation that ends the
    // stream (nothing is read after one).
    common::Result<std::vector<ControlFrame>, Violation> read(std::string_view bytes);

  private:
    // Takes one whole frame from the front of `m_pending`: false when more bytes are needed.
    common::Result<bool, Violation> take_frame(std::vector<ControlFrame>& controls);

    std::size_t m_message_limit;
    std::string m_pending;
    // A data message has begun and continuation frames follow.
    bool m_in_message = false;
    std::size_t m_message_bytes = 0;
};

} // namespace orvane::server::websocket_frames
