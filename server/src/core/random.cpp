/*
 * Draws bytes from OpenSSL and turns them into hex ids and decimal codes. random_id and
 * random_digits both rely on random_bytes, so neither has a failure to report: the process ends
 * instead.
 */
#include "core/random.h"

#include <cstdlib>
#include <openssl/rand.h>

#include "core/log.h"

namespace orvane::server {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        log_line("the random number generator failed");
        std::abort();
    }
    return bytes;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char k_digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up would give a negative index.
        const auto value = static_cast<unsigned char>(byte);
        hex.push_back(k_digits[value >> 4]);
        hex.push_back(k_digits[value & 0xf]);
    }
    return hex;
}

std::string random_id(std::string_view prefix) {
    return std::string(prefix) + to_hex(random_bytes(16));
}

std::string random_digits(std::size_t digits) {
    std::string text;
    while (text.size() < digits) {
        // Rejection sampling: 250 is the largest multiple of 10 below 256.
        const auto value = static_cast<unsigned char>(random_bytes(1)[0]);
        // Bytes 250 to 255 would favour the digits 0 to 5, so they are drawn again.
        if (value < 250)
            text.push_back(static_cast<char>('0' + value % 10));
    }
    return text;
}

} // namespace orvane::server
