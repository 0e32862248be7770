#pragma once

#include "storage/sql/database.h"

#include <type_traits>
#include <utility>

namespace orvane::server::sql {

// `body(Connection&)` answers a common::Result of a value or a miss, what the data did not
// allow. Handed to Database::write or read, the wrapped body makes that answer the value of
// the transaction's Outcome: a miss is an answer, not a failure. Each miss is found before
// anything is written, so committing after one changes nothing.
template <typename Body> auto answering(Body&& body) {
    using Answer = std::invoke_result_t<Body, Connection&>;
    return [body = std::forward<Body>(body)](Connection& connection) -> Outcome<Answer> {
        return body(connection);
    };
}

} // namespace orvane::server::sql
