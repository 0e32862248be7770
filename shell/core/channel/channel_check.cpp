/*
 * Decides whether a call may use the command channel, and makes the key that the decision rests
 * on. Both checks compare the page's address with the app's origin and then the key with the
 * channel's; scheme requests must also have a channel address and an acceptable Origin. The first
 * failed condition decides which refusal text is returned.
 */
#include "core/channel/channel_check.h"

#include "core/channel/ipc_protocol.h"

#include <array>
#include <cstdio>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace orvane {

namespace {

// True when `uri` is `origin` itself or a path, query or fragment under it
// ("app://localhost.example/" is not under "app://localhost").
bool is_under_origin(std::string_view uri, std::string_view origin) {
    if (!uri.starts_with(origin)) {
        return false;
    }
    const std::string_view rest = uri.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

// An empty expected key matches nothing, not even an empty given one. The sizes must agree before
// the comparison, which reads expected.size() bytes from both; CRYPTO_memcmp takes the same time
// wherever the bytes differ.
bool same_key(std::string_view given, std::string_view expected) {
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

Result<void> check_page(std::string_view page_uri, std::string_view page_origin) {
    if (!is_under_origin(page_uri, page_origin)) {
        return fail("command channel refused: the page is not one of the app's own pages");
    }
    return {};
}

Result<void> check_key(std::optional<std::string_view> key, std::string_view channel_key) {
    if (!key || !same_key(*key, channel_key)) {
        return fail("command channel refused: only the page's top frame may call");
    }
    return {};
}

} // namespace

Result<void> check_channel_caller(const ChannelCaller& caller, std::string_view page_origin,
                                  std::string_view channel_key) {
    if (!is_under_origin(caller.request_uri, k_ipc_origin)) {
        return fail("command channel refused: not a channel address");
    }
    ORVANE_TRY(page, check_page(caller.page_uri, page_origin));
    // An absent Origin passes, as same-origin requests have none. One that is present must equal
    // the page origin exactly, with no path allowed after it.
    if (caller.origin && *caller.origin != page_origin) {
        return fail("command channel refused: request from another origin");
    }
    return check_key(caller.key, channel_key);
}

Result<void> check_message_caller(const MessageCaller& caller, std::string_view page_origin,
                                  std::string_view channel_key) {
    ORVANE_TRY(page, check_page(caller.page_uri, page_origin));
    return check_key(caller.key, channel_key);
}

Result<std::string> make_channel_key() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return fail("no random bytes for the command channel key");
    }
    std::string key;
    key.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // Two hex digits and the terminating null: byte 10 gives "0a", so the 32 bytes always make
        // a key of 64 characters.
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02x", byte);
        key += digits.data();
    }
    return key;
}

} // namespace orvane
