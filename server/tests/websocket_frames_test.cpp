/*
 * Checks both directions of the WebSocket framing: the frames the server encodes, and a reader
 * that takes client bytes in arbitrary pieces. The reader hands back control frames unmasked and
 * drops the data messages, though it still counts their size against its limit. Client input is
 * built by client_frame(), whose first byte is given raw so that tests can also produce illegal
 * frames. A reader carries partial frames and message state from call to call, so each independent
 * stream gets a new one.
 */
#include "net/websocket_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvane::server::websocket_frames {
namespace {

// A frame as a client sends it: masked with a fixed key.
std::string client_frame(std::uint8_t first_byte, std::string_view payload, bool masked = true) {
    std::string frame(1, static_cast<char>(first_byte));
    const char mask_bit = masked ? '\x80' : '\0';
    // Lengths below 126 fit in the second byte; longer ones put 126 there and the length in two
    // bytes, high byte first. 300 becomes 01 2C. This helper has no eight-byte form, so payloads
    // must stay at or below 65535.
    if (payload.size() < 126) {
        frame.push_back(static_cast<char>(mask_bit | static_cast<char>(payload.size())));
    } else {
        frame.push_back(static_cast<char>(mask_bit | 126));
        frame.push_back(static_cast<char>(payload.size() >> 8));
        frame.push_back(static_cast<char>(payload.size() & 0xFF));
    }
    const std::string key = "\x12\x34\x56\x78";
    if (masked)
        frame += key;
    // Masking XORs each byte with the key byte at its index modulo 4, so the receiver undoes it by
    // applying the same step again.
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame.push_back(masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i]);
    return frame;
}

// The top bit marks the last frame of a message and the low four bits are the opcode. Passing a
// bare 0x1 therefore opens a fragmented text message, and k_final | 0x0 ends it.
constexpr std::uint8_t k_final = 0x80;
constexpr std::uint8_t k_text = k_final | 0x1;
constexpr std::uint8_t k_ping = k_final | 0x9;
constexpr std::uint8_t k_pong = k_final | 0xA;
constexpr std::uint8_t k_close = k_final | 0x8;

TEST(WebsocketFrames, ServerFramesCarryTheirLengthInTheShortestForm) {
    struct Case {
        std::size_t length;
        std::string header;
    };
    // The lengths sit on both sides of each change of form: 125 and 126, 65535 and 65536. Headers
    // with zero bytes are given an explicit size, as a plain literal would end at the first zero.
    const Case cases[] = {
        {0, std::string("\x81\x00", 2)},
        {125, "\x81\x7D"},
        {126, std::string("\x81\x7E\x00\x7E", 4)},
        {65535, "\x81\x7E\xFF\xFF"},
        {65536, std::string("\x81\x7F\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
    };
    for (const Case& c : cases) {
        const std::string payload(c.length, 'x');
        EXPECT_EQ(encode(Opcode::text, payload), c.header + payload) << c.length;
    }
    // The length byte 0x11 is 17: two bytes of code (0x03F4 is 1012) and 15 of text.
    EXPECT_EQ(encode_close(CloseCode::service_restart, "service restart"),
              "\x88\x11\x03\xF4service restart");
    // A control payload holds at most 125 bytes, so after the two-byte code 123 of the 200 reason
    // characters remain.
    EXPECT_EQ(encode_close(CloseCode::normal, std::string(200, 'r')).size(), 2 + 125U)
        << "a long reason is cut to fit a control frame";
}

TEST(WebsocketFrames, ControlFramesComeBackUnmaskedWhateverPiecesTheBytesArriveIn) {
    // The 300-byte binary frame brings in the two-byte length. The last literal is split because
    // "b" and "e" are hex digits and would otherwise be read as part of the \xE8 escape.
    const std::string stream = client_frame(k_text, "dropped") +
                               client_frame(k_ping, "are you there") +
                               client_frame(k_final | 0x2, std::string(300, 'b')) +
                               client_frame(k_pong, "") + client_frame(k_close, "") +
                               client_frame(k_close, "\x03\xE8"
                                                     "bye");
    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}}) {
        ClientReader reader(4096);
        std::vector<ControlFrame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            auto read = reader.read(std::string_view(stream).substr(at, piece));
            ASSERT_TRUE(read) << read.error().reason;
            frames.insert(frames.end(), read->begin(), read->end());
        }
        ASSERT_EQ(frames.size(), 4U) << "pieces of " << piece;
        EXPECT_EQ(frames[0].opcode, Opcode::ping);
        EXPECT_EQ(frames[0].payload, "are you there");
        EXPECT_EQ(frames[1].opcode, Opcode::pong);
        EXPECT_EQ(frames[2].opcode, Opcode::close);
        EXPECT_EQ(frames[2].payload, "") << "a close may carry no code at all";
        EXPECT_EQ(frames[3].opcode, Opcode::close);
        EXPECT_EQ(frames[3].payload, "\x03\xE8"
                                     "bye");
    }
}

TEST(WebsocketFrames, AFragmentedMessageMayCarryControlFramesBetweenItsPieces) {
    // The two fragments add up to exactly 10, so counting the ping's byte would exceed the limit.
    // The four bytes of "next" then pass only if the count restarts with each message.
    ClientReader reader(10);
    auto read = reader.read(client_frame(0x1, "12345") + client_frame(k_ping, "p") +
                            client_frame(k_final | 0x0, "67890"));
    ASSERT_TRUE(read) << read.error().reason;
    ASSERT_EQ(read->size(), 1U);
    EXPECT_TRUE(reader.read(client_frame(k_text, "next")))
        << "the limit counts each message on its own";
}

TEST(WebsocketFrames, ABrokenOrOversizedStreamNamesItsCloseCode) {
    struct Case {
        const char* label;
        std::string bytes;
        CloseCode code;
    };
    // With a limit of 16, a single frame of 17 bytes is too big, and so are two fragments of 9,
    // which add up to 18. The close codes 03 ED and 07 D0 are 1005 and 2000. The header-only case
    // keeps four bytes, enough to announce a length of 200 but not the masking key.
    const Case cases[] = {
        {"unmasked", client_frame(k_text, "hi", false), CloseCode::protocol_error},
        {"reserved bit", client_frame(k_text | 0x40, "hi"), CloseCode::protocol_error},
        {"unknown opcode", client_frame(k_final | 0x3, "hi"), CloseCode::protocol_error},
        {"fragmented ping", client_frame(0x9, "hi"), CloseCode::protocol_error},
        {"long ping", client_frame(k_ping, std::string(126, 'p')), CloseCode::protocol_error},
        {"continuation alone", client_frame(k_final | 0x0, "hi"), CloseCode::protocol_error},
        {"message interrupted", client_frame(0x1, "a") + client_frame(k_text, "b"),
         CloseCode::protocol_error},
        {"too big", client_frame(k_text, std::string(17, 'x')), CloseCode::too_big},
        {"too big in pieces",
         client_frame(0x1, std::string(9, 'x')) + client_frame(k_final | 0x0, std::string(9, 'x')),
         CloseCode::too_big},
        {"close of one byte", client_frame(k_close, "\x03"), CloseCode::protocol_error},
        {"close with a code never sent", client_frame(k_close, "\x03\xED"),
         CloseCode::protocol_error},
        {"close with an unassigned code", client_frame(k_close, "\x07\xD0"),
         CloseCode::protocol_error},
        // Refused from its header, before the client sends the rest.
        {"too big, header only", client_frame(k_text, std::string(200, 'x')).substr(0, 4),
         CloseCode::too_big},
    };
    for (const Case& c : cases) {
        ClientReader reader(16);
        auto read = reader.read(c.bytes);
        ASSERT_FALSE(read) << c.label;
        EXPECT_EQ(read.error().code, c.code) << c.label;
    }
}

} // namespace
} // namespace orvane::server::websocket_frames
