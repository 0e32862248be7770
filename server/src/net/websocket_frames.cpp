/*
 * Builds the frames the server sends and takes apart the byte stream a client sends, without
 * touching a socket. `encode` writes one whole frame and `encode_close` builds its payload on top
 * of it. `ClientReader::read` adds the new bytes to `m_pending` and calls `take_frame` until too
 * few bytes are left or a rule is broken. What has to last between calls is the unfinished frame,
 * whether a data message is open, and how many bytes that message has used of its limit.
 */
#include "net/websocket_frames.h"

namespace orvane::server::websocket_frames {

namespace {

constexpr std::uint8_t k_final = 0x80;
constexpr std::uint8_t k_reserved = 0x70;
constexpr std::uint8_t k_opcode = 0x0F;
constexpr std::uint8_t k_masked = 0x80;
constexpr std::uint8_t k_length = 0x7F;
constexpr std::size_t k_control_payload = 125;
constexpr std::uint8_t k_length_16 = 126;
constexpr std::uint8_t k_length_64 = 127;
constexpr std::size_t k_mask_bytes = 4;

bool is_control(Opcode opcode) {
    // The control opcodes are the ones from 0x8 up, so one comparison separates them from
    // continuation, text and binary.
    return static_cast<std::uint8_t>(opcode) >= static_cast<std::uint8_t>(Opcode::close);
}

bool is_known(std::uint8_t opcode) {
    switch (static_cast<Opcode>(opcode)) {
    case Opcode::continuation:
    case Opcode::text:
    case Opcode::binary:
    case Opcode::close:
    case Opcode::ping:
    case Opcode::pong:
        return true;
    }
    return false;
}

// Writes the highest byte first: 300 in two bytes is shifted by 8 and then by 0, giving 0x01 0x2C.
void append_big_endian(std::string& out, std::uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint64_t read_big_endian(std::string_view bytes) {
    std::uint64_t value = 0;
    // The cast to an unsigned byte matters: a `char` of 0x80 or more could be negative, and its
    // sign bits would overwrite the bytes already read.
    for (const char byte : bytes)
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    return value;
}

Violation broken(std::string reason) {
    return {CloseCode::protocol_error, std::move(reason)};
}

// The codes a peer may send: the defined ones, and those registered or private. 1005, 1006
// and 1015 only ever describe a close locally and never travel in a frame.
bool is_sendable_close_code(std::uint16_t code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
           (code >= 3000 && code <= 4999);
}

// A close payload is empty or starts with a code of two bytes.
bool is_valid_close_payload(std::string_view payload) {
    if (payload.empty())
        return true;
    return payload.size() >= 2 && is_sendable_close_code(static_cast<std::uint16_t>(
                                      read_big_endian(payload.substr(0, 2))));
}

} // namespace

std::string encode(Opcode opcode, std::string_view payload) {
    std::string frame;
    // Ten bytes is the longest header written here: two fixed bytes and an eight-byte length.
    frame.reserve(payload.size() + 10);
    frame.push_back(static_cast<char>(k_final | static_cast<std::uint8_t>(opcode)));
    // Up to 125 the second byte is the length itself. A payload of 300 bytes is sent as 126, 0x01,
    // 0x2C, and one above 65535 as 127 and eight bytes.
    if (payload.size() < k_length_16) {
        frame.push_back(static_cast<char>(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.push_back(static_cast<char>(k_length_16));
        append_big_endian(frame, payload.size(), 2);
    } else {
        frame.push_back(static_cast<char>(k_length_64));
        append_big_endian(frame, payload.size(), 8);
    }
    frame.append(payload);
    return frame;
}

std::string encode_close(CloseCode code, std::string_view reason) {
    std::string payload;
    append_big_endian(payload, static_cast<std::uint16_t>(code), 2);
    // The code already takes two bytes of the 125, so at most 123 bytes of the reason are kept.
    payload.append(reason.substr(0, k_control_payload - payload.size()));
    return encode(Opcode::close, payload);
}

ClientReader::ClientReader(std::size_t message_limit) : m_message_limit(message_limit) {}

common::Result<std::vector<ControlFrame>, Violation> ClientReader::read(std::string_view bytes) {
    m_pending.append(bytes);
    std::vector<ControlFrame> controls;
    while (true) {
        auto taken = take_frame(controls);
        // A violation is returned alone: control frames collected earlier in this call are dropped
        // with it.
        if (!taken)
            return taken.error();
        if (!*taken)
            return controls;
    }
}

common::Result<bool, Violation> ClientReader::take_frame(std::vector<ControlFrame>& controls) {
    // This view points into `m_pending`, so nothing may change that string until the erase at the
    // end; a control payload is copied out before then.
    const std::string_view pending = m_pending;
    if (pending.size() < 2)
        return false;
    const auto first = static_cast<std::uint8_t>(pending[0]);
    const auto second = static_cast<std::uint8_t>(pending[1]);
    if (first & k_reserved)
        return broken("reserved bits set");
    if (!is_known(first & k_opcode))
        return broken("unknown opcode");
    if (!(second & k_masked))
        return broken("client frame not masked");
    const auto opcode = static_cast<Opcode>(first & k_opcode);
    const bool final = first & k_final;

    std::size_t header = 2;
    std::uint64_t length = second & k_length;
    if (length == k_length_16 || length == k_length_64) {
        const std::size_t extended = length == k_length_16 ? 2 : 8;
        if (pending.size() < header + extended)
            return false;
        length = read_big_endian(pending.substr(header, extended));
        header += extended;
    }
    if (is_control(opcode) && (!final || length > k_control_payload))
        return broken("control frame fragmented or too long");
    // The order and size rules are tested on the header alone, before waiting for the payload, so
    // an oversized message is refused without being buffered. Control frames skip them because
    // they may arrive between the pieces of a message.
    if (!is_control(opcode)) {
        if ((opcode == Opcode::continuation) != m_in_message)
            return broken(m_in_message ? "message interrupted" : "continuation without a message");
        // Subtracting keeps a huge 64-bit length from overflowing a sum. `m_message_bytes` never
        // exceeds the limit, since each counted frame passed this test: with a limit of 1000 and
        // 600 used, 400 passes and 401 does not.
        if (length > m_message_limit - m_message_bytes)
            return Violation{CloseCode::too_big, "message too big"};
    }
    header += k_mask_bytes;
    if (pending.size() < header || pending.size() - header < length)
        return false;

    if (is_control(opcode)) {
        const std::string_view mask = pending.substr(header - k_mask_bytes, k_mask_bytes);
        std::string payload(pending.substr(header, length));
        // The four mask bytes repeat, so payload byte 4 uses mask byte 0 again.
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>(payload[i] ^ mask[i % k_mask_bytes]);
        if (opcode == Opcode::close && !is_valid_close_payload(payload))
            return broken("malformed close");
        controls.push_back({opcode, std::move(payload)});
    } else {
        // Data payloads are never unmasked, only counted. A final frame closes the message and
        // resets the count for the next one.
        m_in_message = !final;
        m_message_bytes = final ? 0 : m_message_bytes + length;
    }
    m_pending.erase(0, header + length);
    return true;
}

} // namespace orvane::server::websocket_frames
