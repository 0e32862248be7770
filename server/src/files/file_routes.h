#pragma once

#include "http/router.h"
#include "storage/file_store.h"

namespace orvane::server {

// GET /files/{name}: stored photos and attachments. Names are unguessable (128 random bits),
// so the address itself is the permission, as images load without a bearer header.
void add_file_routes(Router& router, const FileStore& files);

} // namespace orvane::server
