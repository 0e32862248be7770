#pragma once

#include <string>

namespace orvane::server {

// The one `file` part of an upload form, whole in memory.
struct UploadedFile {
    std::string file_name;     // the client's name, for display only
    std::string reported_type; // the part's Content-Type, lower case, "" when absent
    std::string bytes;
};

} // namespace orvane::server
