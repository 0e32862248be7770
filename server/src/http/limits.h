#pragma once

#include <chrono>
#include <cstddef>

namespace orvane::server::limits {

// Request line plus headers; larger ones are answered with 431.
inline constexpr std::size_t k_header_bytes = 16 * 1024;
// Bodies of JSON routes; larger ones are answered with 413.
inline constexpr std::size_t k_json_body_bytes = 1024 * 1024;
// Bodies of upload routes, by the caller's role.
inline constexpr std::size_t k_upload_bytes = 26'214'400;              // 25 MB
inline constexpr std::size_t k_super_admin_upload_bytes = 157'286'400; // 150 MB
// Room for a form's boundaries and part headers around a file of the largest allowed size;
// the file itself is held to the limit by the route.
inline constexpr std::size_t k_upload_form_framing_bytes = 64 * 1024;
// A request's headers must arrive within this once they begin, and a new connection's once
// it opens: a connection that sends a little and then nothing is closed.
inline constexpr std::chrono::seconds k_header_timeout{10};
// Connections held at once from one address and in all, unless configured otherwise.
inline constexpr std::size_t k_connections_per_address = 1000;
inline constexpr std::size_t k_connections_total = 10000;
// A connection must deliver a whole request (uploads: a whole body) within these.
inline constexpr std::chrono::seconds k_request_timeout{30};
inline constexpr std::chrono::seconds k_upload_timeout{600};
// A kept-alive connection that starts no new request within this is closed.
inline constexpr std::chrono::seconds k_idle_timeout{60};
// Live connection: largest frame accepted from a client (it never needs to send any).
inline constexpr std::size_t k_websocket_message_bytes = 4 * 1024;
// Live connection: frames waiting for a slow client before it is dropped.
inline constexpr std::size_t k_websocket_queue_frames = 1024;
// Live connection: the handshake must end within this; a client silent for half the idle
// limit is pinged and one silent for all of it is dropped; after the service's close frame
// the client has this long to answer with its own.
inline constexpr std::chrono::seconds k_websocket_handshake_timeout{30};
inline constexpr std::chrono::seconds k_websocket_idle_timeout{300};
inline constexpr std::chrono::seconds k_websocket_close_wait{5};
inline constexpr std::size_t k_connections_per_user = 16;

} // namespace orvane::server::limits
