// Feeds arbitrary bodies to the multipart parser, whole and split into pieces, and checks
// that the split never changes the outcome.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "http/multipart.h"

namespace {

using namespace orvane::server;

struct Recorded {
    bool ok = false;
    std::vector<std::string> parts; // name, filename, type and body of each part, joined
};

class RecordingSink final : public multipart::PartSink {
  public:
    Outcome<void> begin_part(const multipart::PartHeaders& headers) override {
        m_parts.push_back(headers.name + '\0' + headers.filename.value_or("-") + '\0' +
                          headers.content_type + '\0');
        return {};
    }
    Outcome<void> part_data(std::string_view bytes) override {
        m_parts.back().append(bytes);
        return {};
    }
    Outcome<void> end_part() override { return {}; }
    std::vector<std::string>& parts() { return m_parts; }

  private:
    std::vector<std::string> m_parts;
};

Recorded parse(std::string_view body, std::size_t piece) {
    RecordingSink sink;
    Recorded recorded;
    auto parser =
        multipart::Parser::create("multipart/form-data; boundary=XyZ", sink,
                                  multipart::Limits{.max_header_bytes = 512, .max_parts = 8});
    if (!parser)
        std::abort();
    bool ok = true;
    for (std::size_t start = 0; ok && start < body.size(); start += piece)
        ok = bool(parser->feed(body.substr(start, piece)));
    recorded.ok = ok && parser->finish();
    if (recorded.ok)
        recorded.parts = std::move(sink.parts());
    return recorded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::size_t piece = 1 + data[0] % 16;
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    Recorded whole = parse(body, body.size() + 1);
    Recorded split = parse(body, piece);
    // Refusals may differ in text (a limit can trip before a syntax error), never in kind.
    if (whole.ok != split.ok || whole.parts != split.parts)
        std::abort();
    return 0;
}
