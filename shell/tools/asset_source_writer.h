#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::tools {

// One file of the web build, ready to be compiled in.
struct EmbeddedFile {
    std::string path;
    std::string compressed;
    std::size_t size = 0;
    std::vector<std::string> inline_script_hashes;
};

// The C++ source of the asset table: `files` sorted by path (the table is searched by
// bisection) and `script_hashes` sorted by text. It defines orvane::embedded_assets().
std::string write_asset_source(std::vector<EmbeddedFile> files,
                               std::vector<std::string> script_hashes);

} // namespace orvane::tools
