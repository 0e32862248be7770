/*
 * Parses a multipart/form-data body as it arrives in chunks of arbitrary size and passes its parts
 * to a PartSink. Parser::create takes the boundary from the Content-Type header; feed then appends
 * bytes to m_buffer and runs step until it needs more input. The states go from Preamble to
 * AfterBoundary, then round Headers, Body and AfterBoundary for each part, and end in Epilogue. A
 * complete part reaches the sink as begin_part, some number of part_data calls, maybe none, and
 * end_part. The caller must call finish after the last bytes, as only that detects a body cut
 * short.
 */
#include "http/multipart.h"

#include <algorithm>
#include <cctype>

#include "common/percent_decode.h"
#include "common/utf8.h"

namespace orvane::server::multipart {
namespace {

constexpr std::string_view k_crlf = "\r\n";
constexpr std::size_t k_max_boundary_length = 70;

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for most negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Printable ASCII other than separators. Double quotes, spaces and semicolons end a token, whereas
// `*`, `'` and `%` belong to it, so `filename*` and its extended value both read as tokens.
bool is_token_char(char c) {
    if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127)
        return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

// RFC 2046 boundary characters.
bool is_boundary_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

// Header parameters `; key=value` with token or quoted-string values.
class ParameterReader {
  public:
    // Holds a view, not a copy, so the text must outlive the reader. Call leading once, then next
    // until it gives nullopt.
    explicit ParameterReader(std::string_view text) : m_text(text) {}

    // Reads the leading token (the media type or disposition type).
    std::string_view leading() {
        std::size_t end = m_text.find(';');
        std::string_view head = trim(m_text.substr(0, end));
        // The semicolon stays in m_text, since next expects each parameter to begin with one.
        m_text = end == std::string_view::npos ? std::string_view{} : m_text.substr(end);
        return head;
    }

    // Next parameter, nullopt at the end, or an error for malformed text.
    Outcome<std::optional<std::pair<std::string, std::string>>> next() {
        m_text = trim(m_text);
        if (m_text.empty())
            return std::optional<std::pair<std::string, std::string>>{};
        if (m_text.front() != ';')
            return refuse(400, "malformed header parameters");
        m_text = trim(m_text.substr(1));
        // A trailing semicolon with nothing after it is accepted as the end.
        if (m_text.empty())
            return std::optional<std::pair<std::string, std::string>>{};
        std::size_t key_end = 0;
        while (key_end < m_text.size() && is_token_char(m_text[key_end]))
            ++key_end;
        if (key_end == 0 || key_end >= m_text.size() || m_text[key_end] != '=')
            return refuse(400, "malformed header parameters");
        std::string key = lower(m_text.substr(0, key_end));
        m_text.remove_prefix(key_end + 1);
        Outcome<std::string> value = m_text.starts_with('"') ? quoted() : token();
        if (!value)
            return value.error();
        return std::optional{std::pair{std::move(key), std::move(*value)}};
    }

  private:
    Outcome<std::string> quoted() {
        std::string value;
        // Starts at 1 to skip the opening quote. A backslash makes the character after it literal,
        // so an escaped quote doesn't end the value.
        for (std::size_t i = 1; i < m_text.size(); ++i) {
            char c = m_text[i];
            if (c == '"') {
                m_text.remove_prefix(i + 1);
                return value;
            }
            if (c == '\\' && i + 1 < m_text.size())
                c = m_text[++i];
            value.push_back(c);
        }
        return refuse(400, "unterminated quoted header parameter");
    }

    Outcome<std::string> token() {
        std::size_t end = 0;
        while (end < m_text.size() && is_token_char(m_text[end]))
            ++end;
        if (end == 0)
            return refuse(400, "malformed header parameters");
        std::string value(m_text.substr(0, end));
        m_text.remove_prefix(end);
        return value;
    }

    std::string_view m_text;
};

// RFC 5987 extended value: charset'language'percent-encoded.
std::optional<std::string> decode_extended_value(std::string_view value) {
    // Both quotes must be there, though the language between them may be empty: utf-8''a%20b
    // passes a%20b to the decoder.
    std::size_t first = value.find('\'');
    std::size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    if (lower(value.substr(0, first)) != "utf-8")
        return std::nullopt;
    return common::percent_decode_strict(value.substr(second + 1));
}

// Browsers of old sent whole paths; only the last component names the file. Control
// characters and broken UTF-8 never reach a JSON reply.
std::string clean_filename(std::string_view raw) {
    // a/b.txt becomes b.txt, and a name ending in a slash becomes empty.
    std::size_t slash = raw.find_last_of("/\\");
    if (slash != std::string_view::npos)
        raw.remove_prefix(slash + 1);
    std::string without_controls;
    for (char c : raw) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            without_controls.push_back(c);
    }
    return common::utf8_lossy(without_controls);
}

} // namespace

Outcome<std::string> boundary_from_content_type(std::string_view content_type) {
    ParameterReader reader(content_type);
    if (lower(reader.leading()) != "multipart/form-data")
        return refuse(400, "expected a multipart/form-data body");
    std::optional<std::string> boundary;
    while (true) {
        ORVANE_TRY(parameter, reader.next());
        if (!*parameter)
            break;
        // If the boundary is given twice, the last one counts; other well-formed parameters are
        // ignored.
        if ((*parameter)->first == "boundary")
            boundary = (*parameter)->second;
    }
    // Spaces may stand inside a boundary but not end it.
    if (!boundary || boundary->empty() || boundary->size() > k_max_boundary_length ||
        boundary->back() == ' ' ||
        !std::all_of(boundary->begin(), boundary->end(), is_boundary_char))
        return refuse(400, "missing or invalid multipart boundary");
    return *boundary;
}

Outcome<PartHeaders> parse_part_headers(std::string_view block) {
    PartHeaders headers;
    bool has_disposition = false;
    while (!block.empty()) {
        // The last line has no CRLF of its own, so npos means take the rest and stop after it.
        std::size_t end = block.find(k_crlf);
        std::string_view line = block.substr(0, end);
        block =
            end == std::string_view::npos ? std::string_view{} : block.substr(end + k_crlf.size());
        std::size_t colon = line.find(':');
        // The name must be made of token characters right up to the colon, so a continuation line
        // starting with a space is refused.
        if (colon == std::string_view::npos || colon == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                         is_token_char))
            return refuse(400, "malformed part header");
        std::string name = lower(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        if (name == "content-disposition") {
            if (has_disposition)
                return refuse(400, "duplicate Content-Disposition in a part");
            has_disposition = true;
            ParameterReader reader(value);
            if (lower(reader.leading()) != "form-data")
                return refuse(400, "part is not form-data");
            // Held back until all parameters are read, so that filename* wins over filename
            // whichever comes first. If its form or charset isn't accepted, the plain filename
            // stays.
            std::optional<std::string> extended_filename;
            bool has_name = false;
            while (true) {
                ORVANE_TRY(parameter, reader.next());
                if (!*parameter)
                    break;
                auto& [key, text] = **parameter;
                if (key == "name") {
                    headers.name = text;
                    has_name = true;
                } else if (key == "filename") {
                    headers.filename = clean_filename(text);
                } else if (key == "filename*") {
                    extended_filename = decode_extended_value(text);
                }
            }
            if (!has_name)
                return refuse(400, "form part without a name");
            if (extended_filename)
                headers.filename = clean_filename(*extended_filename);
        } else if (name == "content-type") {
            // Parameters such as charset are dropped: Text/Plain; charset=utf-8 becomes
            // text/plain.
            headers.content_type = lower(trim(ParameterReader(value).leading()));
        }
    }
    if (!has_disposition)
        return refuse(400, "form part without Content-Disposition");
    return headers;
}

Outcome<Parser> Parser::create(std::string_view content_type, PartSink& sink, Limits limits) {
    ORVANE_TRY(boundary, boundary_from_content_type(content_type));
    return Parser(*boundary, sink, limits);
}

// The sink is kept by pointer, not owned, and must outlive the parser.
Parser::Parser(const std::string& boundary, PartSink& sink, Limits limits)
    : m_delimiter(std::string(k_crlf) + "--" + boundary), m_sink(&sink), m_limits(limits),
      // The first boundary may open the body without a line break before it.
      m_buffer(k_crlf) {}

Outcome<void> Parser::feed(std::string_view bytes) {
    // A failure is final: later calls are refused without touching the sink.
    if (m_state == State::Failed)
        return refuse(400, "multipart body already failed");
    if (m_state == State::Epilogue)
        return {};
    m_buffer.append(bytes);
    bool progressed = true;
    // One chunk may hold several boundaries and parts, so steps repeat until one reports no
    // progress, which means that more bytes are needed or the body has ended.
    while (progressed) {
        progressed = false;
        if (auto result = step(progressed); !result)
            return failed(std::move(result));
    }
    return {};
}

Outcome<void> Parser::finish() {
    if (m_state == State::Failed)
        return refuse(400, "multipart body already failed");
    if (m_state != State::Epilogue)
        return failed(refuse(400, "multipart body ended before its final boundary"));
    return {};
}

// Reached after sink errors as well as bad input. No end_part follows for a part left open, so the
// sink must be ready to drop it.
Outcome<void> Parser::failed(Outcome<void> result) {
    m_state = State::Failed;
    m_buffer.clear();
    return result;
}

Outcome<void> Parser::step(bool& progressed) {
    switch (m_state) {
    case State::Preamble:
        return scan_for_delimiter(progressed, false);
    case State::Body:
        return scan_for_delimiter(progressed, true);
    case State::AfterBoundary:
        return read_after_boundary(progressed);
    case State::Headers:
        return read_headers(progressed);
    case State::Epilogue:
        m_buffer.clear();
        return {};
    case State::Failed:
        return refuse(400, "multipart body already failed");
    }
    return {};
}

Outcome<void> Parser::scan_for_delimiter(bool& progressed, bool inside_part) {
    std::size_t found = m_buffer.find(m_delimiter);
    if (found == std::string::npos) {
        // Keep only a tail that could still be the start of a delimiter.
        std::size_t keep = std::min(m_buffer.size(), m_delimiter.size() - 1);
        // With boundary X the delimiter is 5 bytes, so 4 are held back: of 10 buffered bytes, 6 go
        // out now. Without the held tail, a delimiter split between two chunks would be missed.
        std::size_t ready = m_buffer.size() - keep;
        if (ready == 0)
            return {};
        if (inside_part) {
            // The view points into m_buffer, which is erased right after, so the sink must use or
            // copy the bytes during the call.
            if (auto r = m_sink->part_data(std::string_view(m_buffer).substr(0, ready)); !r)
                return r;
        }
        m_buffer.erase(0, ready);
        return {};
    }
    if (inside_part) {
        // An empty part gets end_part with no part_data before it.
        if (found > 0) {
            if (auto r = m_sink->part_data(std::string_view(m_buffer).substr(0, found)); !r)
                return r;
        }
        if (auto r = m_sink->end_part(); !r)
            return r;
    }
    m_buffer.erase(0, found + m_delimiter.size());
    m_state = State::AfterBoundary;
    progressed = true;
    return {};
}

Outcome<void> Parser::read_after_boundary(bool& progressed) {
    if (m_buffer.size() < 2)
        return {};
    std::string_view next = std::string_view(m_buffer).substr(0, 2);
    // This is the closing boundary: whatever follows it is ignored, and finish succeeds from here
    // on.
    if (next == "--") {
        m_state = State::Epilogue;
        m_buffer.clear();
        progressed = true;
        return {};
    }
    if (next != k_crlf)
        return refuse(400, "malformed multipart boundary line");
    // With max_parts 3, the fourth part is refused before its headers are read.
    if (++m_parts > m_limits.max_parts)
        return refuse(400, "too many parts in the form");
    m_buffer.erase(0, 2);
    m_state = State::Headers;
    progressed = true;
    return {};
}

Outcome<void> Parser::read_headers(bool& progressed) {
    std::size_t block_end;
    std::size_t consumed;
    // A blank line straight away means an empty header block, which parse_part_headers then
    // refuses for want of a Content-Disposition.
    if (m_buffer.starts_with(k_crlf)) {
        block_end = 0;
        consumed = k_crlf.size();
    } else {
        block_end = m_buffer.find("\r\n\r\n");
        if (block_end == std::string::npos) {
            // With this much and no blank line, the block can no longer end within the limit.
            if (m_buffer.size() >= m_limits.max_header_bytes + 4)
                return refuse(400, "part headers too large");
            return {};
        }
        // The 4 covers the CRLF ending the last header and the blank line; block_end leaves both
        // out.
        consumed = block_end + 4;
    }
    // Needed besides the check above: a large chunk can bring an overlong block together with its
    // blank line.
    if (block_end > m_limits.max_header_bytes)
        return refuse(400, "part headers too large");
    ORVANE_TRY(headers, parse_part_headers(std::string_view(m_buffer).substr(0, block_end)));
    if (auto r = m_sink->begin_part(*headers); !r)
        return r;
    m_buffer.erase(0, consumed);
    m_state = State::Body;
    progressed = true;
    return {};
}

} // namespace orvane::server::multipart
