#include "http/upload_form.h"

namespace orvane::server {

class UploadFormReader::Sink final : public multipart::PartSink {
  public:
    Sink(std::filesystem::path folder, std::uint64_t max_bytes)
        : m_folder(std::move(folder)), m_max_bytes(max_bytes) {}

    Outcome<void> begin_part(const multipart::PartHeaders& headers) override {
        m_in_file = headers.name == "file";
        if (!m_in_file)
            return {};
        if (m_file)
            return refused(refuse(400, "Upload one file at a time."));
        if (!headers.filename || headers.filename->empty())
            return refused(refuse(400, "The upload has no file name."));
        auto content = SpooledFile::create(m_folder);
        if (!content)
            return refused(content.error());
        m_file.emplace(UploadedFile{*headers.filename, headers.content_type, std::move(*content)});
        return {};
    }

    Outcome<void> part_data(std::string_view bytes) override {
        if (!m_in_file)
            return {};
        if (m_file->content.size() + bytes.size() > m_max_bytes) {
            const std::string name = m_file->file_name;
            m_file.reset();
            return refused(refuse(413, "\"" + name +
                                           "\" is too large — attachments are limited to " +
                                           format_size(m_max_bytes) + "."));
        }
        if (auto written = m_file->content.append(bytes); !written)
            return refused(written.error());
        return {};
    }

    Outcome<void> end_part() override {
        if (m_in_file) {
            if (auto closed = m_file->content.close(); !closed)
                return refused(closed.error());
        }
        m_in_file = false;
        return {};
    }

    std::optional<UploadedFile>& file() { return m_file; }
    const std::optional<Refusal>& failure() const { return m_refusal; }

  private:
    Refusal refused(Refusal refusal) {
        m_refusal = refusal;
        return refusal;
    }

    std::filesystem::path m_folder;
    std::uint64_t m_max_bytes;
    bool m_in_file = false;
    std::optional<UploadedFile> m_file;
    std::optional<Refusal> m_refusal;
};

UploadFormReader::UploadFormReader(std::string_view content_type, std::filesystem::path folder,
                                   std::uint64_t max_bytes)
    : m_max_bytes(max_bytes), m_sink(std::make_unique<Sink>(std::move(folder), max_bytes)) {
    auto parser = multipart::Parser::create(content_type, *m_sink);
    if (parser)
        m_parser.emplace(std::move(*parser));
    else
        m_refusal = refuse(parser.error().status, k_unreadable_upload);
}

UploadFormReader::~UploadFormReader() = default;

void UploadFormReader::feed(std::string_view bytes) {
    if (m_refusal)
        return;
    if (auto fed = m_parser->feed(bytes); !fed) {
        // The sink's own words, or one sentence for a form the parser could not read (its
        // texts are for developers).
        m_refusal = m_sink->failure() ? *m_sink->failure()
                                      : refuse(fed.error().status, k_unreadable_upload);
        m_sink->file().reset();
    }
}

std::optional<Refusal> UploadFormReader::too_large() const {
    if (m_refusal && m_refusal->status == 413)
        return m_refusal;
    return std::nullopt;
}

Outcome<UploadedFile> UploadFormReader::finish() {
    if (!m_refusal) {
        if (auto finished = m_parser->finish(); !finished)
            m_refusal = refuse(finished.error().status, k_unreadable_upload);
    }
    if (m_refusal)
        return *m_refusal;
    if (!m_sink->file())
        return refuse(400, k_no_file_uploaded);
    return std::move(*m_sink->file());
}

Outcome<UploadedFile> take_upload(const RouteRequest& route, std::uint64_t max_bytes) {
    if (route.upload == nullptr)
        return refuse(400, k_no_file_uploaded);
    if (!*route.upload)
        return route.upload->error();
    UploadedFile file = std::move(route.upload->value());
    if (file.content.size() > max_bytes)
        return refuse(413, too_large_text(file.file_name, file.content.size(), max_bytes));
    return file;
}

std::string format_size(std::uint64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    // The sum works in integers: 1280 bytes give (25600 + 1024) / 2048 = 13 tenths, so "1.3 KB".
    // The unit is chosen before rounding, so 1048575 bytes read "1024.0 KB".
    std::uint64_t unit = bytes < 1'048'576 ? 1024 : 1'048'576;
    // One decimal, halves rounded up, as the client's toFixed(1) does.
    std::uint64_t tenths = (bytes * 20 + unit) / (2 * unit);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
           (unit == 1024 ? " KB" : " MB");
}

std::string too_large_text(std::string_view file_name, std::uint64_t size,
                           std::uint64_t max_bytes) {
    return "\"" + std::string(file_name) + "\" is " + format_size(size) +
           " — attachments are limited to " + format_size(max_bytes) + ".";
}

std::string upload_over_limit_text(std::optional<std::uint64_t> body_bytes,
                                   std::uint64_t max_bytes) {
    return "This upload is " + (body_bytes ? format_size(*body_bytes) : "too large") +
           " — attachments are limited to " + format_size(max_bytes) + ".";
}

} // namespace orvane::server
