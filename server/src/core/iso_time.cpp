/*
 * Converts between clock times and UTC texts. Writing splits the time into whole seconds, which
 * gmtime_r turns into calendar fields, and a remainder of milliseconds; anything finer is dropped,
 * so a time read back may differ by less than a millisecond. Reading works in stages, first the
 * fixed shape, then digits, fraction, closing Z and ranges, and gives nothing at the first stage
 * that fails.
 */
#include "core/iso_time.h"

#include <cstdio>
#include <ctime>

namespace orvane::server {

namespace {

// The digits at text[at, at + count); none when any is not a digit.
std::optional<int> digits_at(std::string_view text, std::size_t at, std::size_t count) {
    // There is no bounds check: the caller must make sure that at + count lies within the text.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string to_iso8601(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millis_total = duration_cast<milliseconds>(time.time_since_epoch()).count();
    auto seconds_total = millis_total / 1000;
    auto millis = millis_total % 1000;
    // Division rounds toward zero, so times before 1970 leave a negative remainder. One
    // millisecond before the epoch gives 0 s and -1 ms, which becomes -1 s and 999 ms:
    // 1969-12-31T23:59:59.999Z.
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
    using namespace std::chrono;
    // A d marks a digit's place. The loop below compares only the separators; digits_at checks the
    // digits.
    constexpr std::string_view k_shape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() < k_shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < k_shape.size(); ++i)
        if (k_shape[i] != 'd' && text[i] != k_shape[i])
            return std::nullopt;
    const auto year = digits_at(text, 0, 4);
    const auto month = digits_at(text, 5, 2);
    const auto day = digits_at(text, 8, 2);
    const auto hour = digits_at(text, 11, 2);
    const auto minute = digits_at(text, 14, 2);
    const auto second = digits_at(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    std::string_view rest = text.substr(k_shape.size());
    int millis = 0;
    if (!rest.empty() && rest.front() == '.') {
        // The size test keeps digits_at within the text. A fraction has exactly three digits:
        // ".5Z" fails here, and ".1234Z" leaves "4Z", which fails the test for Z.
        const auto fraction = rest.size() >= 4 ? digits_at(rest, 1, 3) : std::nullopt;
        if (!fraction)
            return std::nullopt;
        millis = *fraction;
        rest.remove_prefix(4);
    }
    if (rest != "Z")
        return std::nullopt;
    const year_month_day date{std::chrono::year(*year),
                              std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // Second 60 is let through for leap seconds and carries over in the sum below: 23:59:60
    // becomes midnight of the next day.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    // Counted in milliseconds, which hold any four-digit year; the clock's own unit does not
    // reach past 2262, so later (and much earlier) times are refused rather than wrapped.
    const milliseconds since_epoch = sys_days(date).time_since_epoch() + hours(*hour) +
                                     minutes(*minute) + seconds(*second) + milliseconds(millis);
    constexpr auto k_latest = duration_cast<milliseconds>(system_clock::duration::max());
    constexpr auto k_earliest = duration_cast<milliseconds>(system_clock::duration::min());
    // The limits are cut to whole milliseconds, so anything strictly between them fits the clock's
    // unit when converted.
    if (since_epoch >= k_latest || since_epoch <= k_earliest)
        return std::nullopt;
    return system_clock::time_point(duration_cast<system_clock::duration>(since_epoch));
}

} // namespace orvane::server
