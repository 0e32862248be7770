// Feeds arbitrary upload forms, the Content-Type (and so the boundary) on the first line and
// the body after it, to the multipart parser and to the upload reader built on it. The parser
// reads the same parts whether the body comes whole or in pieces (the first byte picks their
// size); the reader accepts a form exactly when it holds one named `file` part, and then
// keeps that part's name, type and bytes.
#include "http/multipart.h"
#include "http/upload_form.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvane::server;

struct Part {
    multipart::PartHeaders headers;
    std::string body;
    bool operator==(const Part& other) const {
        return headers.name == other.headers.name && headers.filename == other.headers.filename &&
               headers.content_type == other.headers.content_type && body == other.body;
    }
};

class RecordingSink final : public multipart::PartSink {
  public:
    Outcome<void> begin_part(const multipart::PartHeaders& headers) override {
        parts.push_back({headers, {}});
        return {};
    }
    Outcome<void> part_data(std::string_view bytes) override {
        parts.back().body.append(bytes);
        return {};
    }
    Outcome<void> end_part() override { return {}; }
    std::vector<Part> parts;
};

// The parts of the form, or none when the parser refuses it.
std::optional<std::vector<Part>> parse(std::string_view content_type, std::string_view body,
                                       std::size_t piece) {
    RecordingSink sink;
    auto parser = multipart::Parser::create(content_type, sink);
    if (!parser)
        return std::nullopt;
    for (std::size_t start = 0; start < body.size(); start += piece)
        if (!parser->feed(body.substr(start, piece)))
            return std::nullopt;
    if (!parser->finish())
        return std::nullopt;
    return std::move(sink.parts);
}

const std::filesystem::path& upload_folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("orvane-fuzz-uploads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(upload_folder()); });
        return path;
    }();
    return folder;
}

// The one `file` part with a name the reader must keep, or none when it must refuse.
std::optional<Part> expected_file(const std::vector<Part>& parts) {
    std::optional<Part> file;
    for (const Part& part : parts) {
        if (part.headers.name != "file")
            continue;
        if (file || !part.headers.filename || part.headers.filename->empty())
            return std::nullopt;
        file = part;
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos)
        return 0;
    const std::string_view content_type = input.substr(0, newline);
    const std::string_view body = input.substr(newline + 1);

    const auto whole = parse(content_type, body, body.size() + 1);
    const auto split = parse(content_type, body, piece);
    if (whole.has_value() != split.has_value() || (whole && *whole != *split))
        std::abort();

    UploadFormReader reader(content_type, upload_folder(), 1024 * 1024);
    for (std::size_t start = 0; start < body.size(); start += piece)
        reader.feed(body.substr(start, piece));
    auto received = reader.finish();
    const auto expected = whole ? expected_file(*whole) : std::nullopt;
    if (bool(received) != expected.has_value())
        std::abort();
    if (!received)
        return 0;
    const auto bytes = received->content.read();
    if (!bytes || received->file_name != *expected->headers.filename ||
        received->reported_type != expected->headers.content_type || *bytes != expected->body)
        std::abort();
    return 0;
}
