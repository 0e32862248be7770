#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace orvane::server {

// What a reply carries: text built in memory (JSON, generated documents), or a stored file
// that is sent from disk as it is read, so a large download is never held whole in memory.
class ReplyContent {
  public:
    ReplyContent() = default;
    explicit ReplyContent(std::string text) : m_text(std::move(text)) {}

    // The file at `path`, opened now so that a missing file can still be answered with a
    // refusal; nullopt when it cannot be opened.
    static std::optional<ReplyContent> open_file(const std::filesystem::path& path);

    bool is_file() const { return m_file.is_open(); }
    std::uint64_t size() const { return is_file() ? m_file.size() : m_text.size(); }
    // The text; empty for a file.
    const std::string& text() const { return m_text; }

  private:
    friend struct ReplyBody;

    std::string m_text;
    boost::beast::http::file_body::value_type m_file;
};

// The Beast body of every reply. A file goes out in pieces of `k_file_piece` bytes: large
// enough that each read and socket write moves a lot at once, small enough to stay cheap
// per connection.
struct ReplyBody {
    using value_type = ReplyContent;

    static constexpr std::size_t k_file_piece = 256 * 1024;

    static std::uint64_t size(const value_type& content) { return content.size(); }

    class writer {
      public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool is_request, class Fields>
        writer(boost::beast::http::header<is_request, Fields>&, value_type& content)
            : m_content(content) {}

        void init(boost::beast::error_code& error);
        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& error);

      private:
        value_type& m_content;
        std::uint64_t m_left = 0;
        std::unique_ptr<char[]> m_piece;
    };
};

} // namespace orvane::server
