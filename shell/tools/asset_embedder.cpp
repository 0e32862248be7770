// Build-time tool: compiles the web build output into the program as a Brotli-compressed,
// sorted asset table with the pages' CSP script hashes.
//
//   orvane-asset-embedder <web build folder> <output .cpp>

#include "tools/asset_source_writer.h"
#include "tools/csp_hash.h"
#include "tools/inline_scripts.h"

#include "common/atomic_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <brotli/encode.h>

namespace fs = std::filesystem;
using namespace orvane::tools;

namespace {

// Binary mode keeps the bytes exact, which the recorded size and the script hashes depend on. An
// empty file yields an empty string, while nullopt means the file couldn't be opened.
std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> compress(const std::string& content, BrotliEncoderMode mode) {
    std::string compressed(BrotliEncoderMaxCompressedSize(content.size()), '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t size = compressed.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, mode, content.size(),
                               reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                               reinterpret_cast<std::uint8_t*>(compressed.data()))) {
        return std::nullopt;
    }
    // Drops the unused part of the worst-case buffer, which would otherwise be embedded as
    // trailing zeros.
    compressed.resize(size);
    return compressed;
}

// The comparison is case-sensitive and looks at the last extension only, so "app.min.js" matches
// and "app.JS" doesn't.
bool is_script(const fs::path& path) {
    return path.extension() == ".js" || path.extension() == ".mjs";
}

// A hint to the encoder only; any mode decodes the same way.
BrotliEncoderMode mode_for(const fs::path& path) {
    const auto extension = path.extension();
    if (extension == ".woff" || extension == ".woff2" || extension == ".ttf" ||
        extension == ".otf") {
        return BROTLI_MODE_FONT;
    }
    for (const char* text : {".html", ".js", ".mjs", ".css", ".svg", ".json", ".txt"}) {
        if (extension == text) {
            return BROTLI_MODE_TEXT;
        }
    }
    return BROTLI_MODE_GENERIC;
}

// Returns the exit status, so main can report and stop in one statement.
int fail(const std::string& message) {
    std::cerr << "asset embedder: " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return fail("usage: orvane-asset-embedder <web build folder> <output .cpp>");
    }
    const fs::path root = argv[1];
    const fs::path output = argv[2];
    // Checked before anything is compressed, so a wrong or unbuilt folder stops the build instead
    // of yielding a table without a start page.
    if (!fs::is_regular_file(root / "index.html")) {
        return fail(root.string() + " has no index.html; run the web build (npm run build) first");
    }

    std::vector<EmbeddedFile> files;
    std::vector<std::string> script_hashes;
    std::error_code error;
    // If the folder can't be opened, the iterator equals the end iterator and the loop body never
    // runs; the check after the loop then reports the error.
    for (const auto& item : fs::recursive_directory_iterator(root, error)) {
        if (!item.is_regular_file()) {
            continue;
        }
        const fs::path& path = item.path();
        const auto content = read_file(path);
        if (!content) {
            return fail("cannot read " + path.string());
        }
        const auto compressed = compress(*content, mode_for(path));
        if (!compressed) {
            return fail("cannot compress " + path.string());
        }
        // The key is relative to the root with forward slashes: for root "dist",
        // "dist/assets/app.js" becomes "/assets/app.js". The size stored is the uncompressed
        // length, since the compressed string knows its own.
        EmbeddedFile file{
            "/" + fs::relative(path, root).generic_string(), *compressed, content->size(), {}};
        if (is_script(path)) {
            // The hash covers the original text, because a webview hashes a script after
            // decompression. Script files share one list for the whole table, while inline hashes
            // stay with their page.
            script_hashes.push_back(csp_sha256_source(*content));
        }
        if (path.extension() == ".html") {
            // The views point into content, so they must be hashed before this iteration ends.
            for (const std::string_view script : inline_scripts(*content)) {
                file.inline_script_hashes.push_back(csp_sha256_source(script));
            }
        }
        files.push_back(std::move(file));
    }
    if (error) {
        return fail("cannot list " + root.string() + ": " + error.message());
    }

    // A build stopped halfway leaves the old table, never a cut-off one that would compile.
    const auto written = orvane::common::write_file_atomically(
        output, write_asset_source(std::move(files), std::move(script_hashes)),
        orvane::common::Existing::Replace, 0666);
    if (!written) {
        return fail(written.error().text());
    }
    return 0;
}
