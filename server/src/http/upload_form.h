#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "http/http_types.h"
#include "http/multipart.h"
#include "http/router.h"
#include "http/uploaded_file.h"

namespace orvane::server {

// Reads an upload form while its body streams in: the single `file` part goes straight into
// a temporary file in `folder`; parts of other names are skipped. A file over `max_bytes`
// stops the reading at once with 413, its temporary file removed. A form that cannot be read
// is refused with k_unreadable_upload, never with the parser's own words.
class UploadFormReader {
  public:
    UploadFormReader(std::string_view content_type, std::filesystem::path folder,
                     std::uint64_t max_bytes);
    ~UploadFormReader();
    UploadFormReader(const UploadFormReader&) = delete;
    UploadFormReader& operator=(const UploadFormReader&) = delete;

    // Takes the next bytes of the body; after a refusal the rest is ignored.
    void feed(std::string_view bytes);
    // The refusal that ends reading early: a file over the limit.
    std::optional<Refusal> too_large() const;
    // Call once the body has ended.
    Outcome<UploadedFile> finish();

    std::uint64_t max_bytes() const { return m_max_bytes; }

  private:
    class Sink;

    std::uint64_t m_max_bytes;
    // The parser keeps a reference to the sink, so neither moves.
    std::unique_ptr<Sink> m_sink;
    std::optional<multipart::Parser> m_parser;
    std::optional<Refusal> m_refusal;
};

// The file an upload route received, held to `max_bytes` (413 beyond).
Outcome<UploadedFile> take_upload(const RouteRequest& route, std::uint64_t max_bytes);

// "1023 B", "1.5 KB", "25.0 MB", as the client formats sizes.
std::string format_size(std::uint64_t bytes);

// The refusal text the client shows for a file over the limit.
std::string too_large_text(std::string_view file_name, std::uint64_t size, std::uint64_t max_bytes);

// The refusal for an upload body over the limit, with its size when it declared one.
std::string upload_over_limit_text(std::optional<std::uint64_t> body_bytes,
                                   std::uint64_t max_bytes);

// The refusal of an upload that carries no file, an empty body among them.
inline constexpr const char* k_no_file_uploaded = "No file was uploaded.";

inline constexpr const char* k_unreadable_upload =
    "The upload could not be read. Please try again.";

} // namespace orvane::server
