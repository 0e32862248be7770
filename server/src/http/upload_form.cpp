/*
 * Takes the one file out of a multipart form that is already whole in memory. The parser drives
 * FilePartSink, which picks the part named "file", counts its bytes against the limit and refuses
 * a second file, a missing name or too much data. The sink keeps its own refusal, so
 * read_upload_form can return that text instead of the general one used when the parser fails.
 */
#include "http/upload_form.h"

#include "http/multipart.h"

namespace orvane::server {
namespace {

class FilePartSink final : public multipart::PartSink {
  public:
    explicit FilePartSink(std::uint64_t max_bytes) : m_max_bytes(max_bytes) {}

    Outcome<void> begin_part(const multipart::PartHeaders& headers) override {
        m_in_file = headers.name == "file";
        if (!m_in_file)
            return {};
        // m_file stays set after the first file part, so a second one is refused here and m_size
        // never mixes two files.
        if (m_file)
            return refused(refuse(400, "Upload one file at a time."));
        if (!headers.filename || headers.filename->empty())
            return refused(refuse(400, "The upload has no file name."));
        m_file = UploadedFile{*headers.filename, headers.content_type, {}};
        return {};
    }

    // An oversized file is counted to the end, not kept, so the refusal names its size.
    Outcome<void> part_data(std::string_view bytes) override {
        if (!m_in_file)
            return {};
        m_size += bytes.size();
        if (m_size <= m_max_bytes)
            m_file->bytes.append(bytes);
        return {};
    }

    Outcome<void> end_part() override {
        // A file of exactly the limit passes; one byte more is refused with 413.
        if (m_in_file && m_size > m_max_bytes)
            return refused(refuse(413, too_large_text(m_file->file_name, m_size, m_max_bytes)));
        m_in_file = false;
        return {};
    }

    std::optional<UploadedFile>& file() { return m_file; }

    // Why the form was refused: this sink's own words, or the sentence for a form the
    // parser could not read (its texts are for developers).
    Refusal refusal_for(const Refusal& parser_refusal) const {
        return m_refusal ? *m_refusal : refuse(parser_refusal.status, k_unreadable_upload);
    }

  private:
    Refusal refused(Refusal refusal) {
        m_refusal = refusal;
        return refusal;
    }

    std::uint64_t m_max_bytes;
    bool m_in_file = false;
    std::uint64_t m_size = 0;
    std::optional<UploadedFile> m_file;
    std::optional<Refusal> m_refusal;
};

} // namespace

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

Outcome<UploadedFile> read_upload_form(const Request& request, std::uint64_t max_bytes) {
    FilePartSink sink(max_bytes);
    auto parser = multipart::Parser::create(request[http::field::content_type], sink);
    if (!parser)
        return sink.refusal_for(parser.error());
    if (auto fed = parser->feed(request.body()); !fed)
        return sink.refusal_for(fed.error());
    // This has to succeed before the file is taken: feed alone cannot know that no more bytes will
    // come.
    if (auto finished = parser->finish(); !finished)
        return sink.refusal_for(finished.error());
    if (!sink.file())
        return refuse(400, "No file was uploaded.");
    // UploadedFile cannot be copied, so it is moved out of the sink.
    return std::move(*sink.file());
}

} // namespace orvane::server
