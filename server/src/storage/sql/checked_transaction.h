#pragma once

#include "storage/sql/database.h"

#include <string_view>
#include <type_traits>

namespace orvane::server::sql {

// Runs `body(Connection&)`, which answers a common::Result of a value or a miss, in a write
// transaction. A miss is an answer, not a failure: each is found before anything is written,
// so committing after one changes nothing.
template <typename Body>
auto checked_write(Database& database, std::string_view what, Body&& body)
    -> Outcome<std::invoke_result_t<Body, Connection&>> {
    return database.write(
        what, [&](Connection& connection) -> Outcome<std::invoke_result_t<Body, Connection&>> {
            return body(connection);
        });
}

// The same for reads.
template <typename Body>
auto checked_read(Database& database, std::string_view what, Body&& body)
    -> Outcome<std::invoke_result_t<Body, Connection&>> {
    return database.read(
        what, [&](Connection& connection) -> Outcome<std::invoke_result_t<Body, Connection&>> {
            return body(connection);
        });
}

} // namespace orvane::server::sql
