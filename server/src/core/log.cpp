/*
 * Builds the whole line first and writes it under one mutex shared by all callers, so lines from
 * different threads don't mix.
 */
#include "core/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace orvane::server {

void log_line(std::string_view text) {
    static std::mutex mutex;
    const std::string line = "orvane-devserver: " + std::string(text) + "\n";
    std::scoped_lock lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace orvane::server
