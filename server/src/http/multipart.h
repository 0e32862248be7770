#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace orvane::server::multipart {

struct Limits {
    std::size_t max_header_bytes = 8 * 1024; // one part's header block
    std::size_t max_parts = 16;
};

// What a part says about itself. `filename` is the client's name for display only; no file
// on disk is ever named after it.
struct PartHeaders {
    std::string name;
    std::optional<std::string> filename;
    std::string content_type; // lower-cased media type without parameters; "" when absent
};

// Receives a form's parts while it streams in. Returning an error stops the parse.
class PartSink {
  public:
    virtual ~PartSink() = default;
    virtual Outcome<void> begin_part(const PartHeaders& headers) = 0;
    virtual Outcome<void> part_data(std::string_view bytes) = 0;
    virtual Outcome<void> end_part() = 0;
};

// The boundary of a `multipart/form-data` content type, or an error for any other type.
Outcome<std::string> boundary_from_content_type(std::string_view content_type);

// A strict streaming multipart/form-data parser: bytes may arrive split anywhere.
class Parser {
  public:
    static Outcome<Parser> create(std::string_view content_type, PartSink& sink,
                                  Limits limits = {});

    Outcome<void> feed(std::string_view bytes);
    // Call once the body has ended; a form without its final boundary is an error.
    Outcome<void> finish();

  private:
    enum class State { Preamble, AfterBoundary, Headers, Body, Epilogue, Failed };

    Parser(const std::string& boundary, PartSink& sink, Limits limits);

    Outcome<void> step(bool& progressed);
    Outcome<void> scan_for_delimiter(bool& progressed, bool inside_part);
    Outcome<void> read_after_boundary(bool& progressed);
    Outcome<void> read_headers(bool& progressed);
    Outcome<void> failed(Outcome<void> result);

    std::string m_delimiter; // CRLF "--" boundary
    PartSink* m_sink;
    Limits m_limits;
    State m_state = State::Preamble;
    std::string m_buffer;
    std::size_t m_parts = 0;
};

// Parses one part's header block (lines without the blank line that ends it).
Outcome<PartHeaders> parse_part_headers(std::string_view block);

} // namespace orvane::server::multipart
