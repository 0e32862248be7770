#pragma once

#include "common/result.h"

#include <string>
#include <utility>

namespace orvane {

// A failure travels as the exact text a page or an error line shows.
struct Error {
    std::string message;
};

// The outcome of an operation at a module edge: a value or an Error.
template <typename T> using Result = common::Result<T, Error>;

inline Error fail(std::string message) {
    return Error{std::move(message)};
}

} // namespace orvane
