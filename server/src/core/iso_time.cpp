/*
 * Converts between clock time points and fixed-shape UTC text. The C calendar functions do the
 * date arithmetic, and milliseconds are handled apart because those functions count whole seconds.
 * Both directions adjust for tm counting years from 1900 and months from 0.
 */
#include "core/iso_time.h"

#include <cstdio>
#include <ctime>

namespace orvane::server {

std::string to_iso8601(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millis_total = duration_cast<milliseconds>(time.time_since_epoch()).count();
    auto seconds_total = millis_total / 1000;
    auto millis = millis_total % 1000;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder: -1 ms
    // splits into 0 s and -1 ms, corrected to -1 s and 999 ms.
    if (millis < 0) {
        millis += 1000;
        seconds_total -= 1;
    }
    const std::time_t seconds = static_cast<std::time_t>(seconds_total);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::optional<std::chrono::system_clock::time_point> parse_iso8601(std::string_view text) {
    std::tm parts{};
    int millis = 0;
    int consumed = 0;
    const std::string owned(text);
    // %n stores how many characters were read. Requiring 19 refuses short fields such as 2026-3-1,
    // which the widths alone would let through, and guarantees that substr(19) stays in range.
    if (std::sscanf(owned.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    std::string_view rest = text.substr(19);
    if (!rest.empty() && rest.front() == '.') {
        if (rest.size() < 4)
            return std::nullopt;
        for (std::size_t i = 1; i < 4; ++i) {
            if (rest[i] < '0' || rest[i] > '9')
                return std::nullopt;
            millis = millis * 10 + (rest[i] - '0');
        }
        rest.remove_prefix(4);
    }
    // With the optional fraction removed, only Z may remain, so offsets and longer fractions are
    // refused.
    if (rest != "Z")
        return std::nullopt;
    if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    const std::time_t seconds = timegm(&parts);
    return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

} // namespace orvane::server
