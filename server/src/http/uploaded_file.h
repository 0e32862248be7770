#pragma once

#include "common/unique_fd.h"
#include "core/outcome.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace orvane::server {

// A file received from a client, written to a temporary file of its own as it arrives. The
// file is removed with this object unless it was moved away and disowned.
class SpooledFile {
  public:
    // A new empty file under a random name in `folder`.
    static Outcome<SpooledFile> create(const std::filesystem::path& folder);

    SpooledFile(SpooledFile&& other) noexcept;
    SpooledFile& operator=(SpooledFile&& other) noexcept;
    SpooledFile(const SpooledFile&) = delete;
    SpooledFile& operator=(const SpooledFile&) = delete;
    ~SpooledFile();

    Outcome<void> append(std::string_view bytes);
    // Ends writing; the file can then be read or moved.
    Outcome<void> close();

    std::uint64_t size() const { return m_size; }
    const std::filesystem::path& path() const { return m_path; }

    // The first `max_bytes` bytes (all of them by default).
    Outcome<std::string>
    read(std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) const;

    // The file now lives elsewhere under another name; nothing is removed.
    void disown() { m_path.clear(); }

  private:
    SpooledFile(std::filesystem::path path, common::UniqueFd fd)
        : m_path(std::move(path)), m_fd(std::move(fd)) {}
    void discard();

    std::filesystem::path m_path;
    common::UniqueFd m_fd;
    std::uint64_t m_size = 0;
};

// The one `file` part of an upload form.
struct UploadedFile {
    std::string file_name;     // the client's name, for display only
    std::string reported_type; // the part's Content-Type, lower case, "" when absent
    SpooledFile content;
};

// What the connection received for an upload route.
using ReceivedUpload = Outcome<UploadedFile>;

} // namespace orvane::server
