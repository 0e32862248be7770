#pragma once

#include "common/result.h"
#include "core/outcome.h"

#include <type_traits>
#include <utility>

namespace orvane::server {

// A store's answer to an operation whose rules depend on data it checks inside its own
// transaction: the value or what the data did not allow (`Miss`). The outer refusal is a
// failure of the database. The feature's service decides what a person is told of a miss.
template <typename T, typename Miss> using StoreAnswer = Outcome<common::Result<T, Miss>>;

// The answer as the person reads it: a miss becomes `refusal_for(miss)`.
template <typename T, typename Miss, typename RefusalFor>
Outcome<T> decided(StoreAnswer<T, Miss>&& answer, RefusalFor refusal_for) {
    if (!answer)
        return answer.error();
    if (!*answer)
        return refusal_for(answer->error());
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*answer).value();
}

} // namespace orvane::server
