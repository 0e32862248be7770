#pragma once

#include "common/result.h"

#include <string>
#include <utility>

namespace orvane::server {

// A refused operation: the HTTP status to answer with and the text a user reads.
struct Refusal {
    int status = 500;
    std::string text;
};

inline Refusal refuse(int status, std::string error) {
    return Refusal{status, std::move(error)};
}

// The text shown when something failed on our side; the cause goes to the log only.
inline constexpr const char* k_internal_error = "Something went wrong. Please try again.";

inline Refusal internal_failure() {
    return Refusal{500, k_internal_error};
}

// The outcome of an operation at a module edge: a value or a Refusal.
template <typename T> using Outcome = common::Result<T, Refusal>;

} // namespace orvane::server
