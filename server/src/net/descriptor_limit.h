#pragma once

#include <cstddef>

namespace orvane::server {

// Raises this process's limit of open descriptors to the most it is allowed, since every
// connection holds one, and gives the limit now in force.
std::size_t raise_descriptor_limit();

// How many connections fit within `descriptors`, leaving room for what the service opens
// besides them: its database, the files it stores and sends, previews being made.
std::size_t connections_within(std::size_t descriptors);

} // namespace orvane::server
