#pragma once

#include <string>
#include <string_view>

namespace orvane::server::postgres {

// The stores write placeholders as `?` (the next position) or `?N`; PostgreSQL reads `$N`.
// Text inside quotes, quoted names and comments is left as it is.
struct NumberedSql {
    std::string text;
    int parameters = 0;
};

NumberedSql number_placeholders(std::string_view sql);

} // namespace orvane::server::postgres
