/*
 * Feeds a reply's content to the Beast serializer, which calls init first and then get until the
 * flag it returns is false or an error is set. Text goes out as one buffer over the stored string;
 * a file is read piece by piece into one reused buffer, with m_left counting the bytes still owed.
 */
#include "http/reply_body.h"

#include <algorithm>
#include <boost/beast/http/error.hpp>

namespace orvane::server {

namespace beast = boost::beast;

std::optional<ReplyContent> ReplyContent::open_file(const std::filesystem::path& path) {
    ReplyContent content;
    beast::error_code error;
    // Sequential reads let the kernel read ahead.
    content.m_file.open(path.c_str(), beast::file_mode::scan, error);
    if (error)
        return std::nullopt;
    return content;
}

void ReplyBody::writer::init(beast::error_code& error) {
    error = {};
    if (!m_content.is_file())
        return;
    m_left = m_content.size();
    m_content.m_file.file().seek(0, error);
    if (!m_piece)
        m_piece = std::make_unique<char[]>(k_file_piece);
}

boost::optional<std::pair<ReplyBody::writer::const_buffers_type, bool>>
ReplyBody::writer::get(beast::error_code& error) {
    error = {};
    if (!m_content.is_file())
        return {{boost::asio::buffer(m_content.m_text), false}};
    if (m_left == 0)
        return boost::none;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_left, k_file_piece));
    const std::size_t read = m_content.m_file.file().read(m_piece.get(), wanted, error);
    if (error)
        return boost::none;
    // The file shrank since it was opened: the promised length can no longer be kept.
    if (read == 0) {
        error = beast::http::error::short_read;
        return boost::none;
    }
    m_left -= read;
    // With full reads, a 300 KiB file goes out as 256 KiB with true, then 44 KiB with false.
    return {{boost::asio::buffer(m_piece.get(), read), m_left > 0}};
}

} // namespace orvane::server
