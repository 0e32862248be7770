#include "http/uploaded_file.h"

#include "common/write_all.h"
#include "core/log.h"
#include "core/random.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace orvane::server {

namespace {

Refusal failed(const std::string& what, const std::filesystem::path& path) {
    log_line(what + " " + path.string() + ": " + std::strerror(errno));
    return internal_failure();
}

} // namespace

Outcome<SpooledFile> SpooledFile::create(const std::filesystem::path& folder) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path path = folder / (to_hex(random_bytes(16)) + ".upload");
        common::UniqueFd fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd)
            return SpooledFile(std::move(path), std::move(fd));
        if (errno != EEXIST)
            return failed("cannot create", path);
    }
    return internal_failure();
}

SpooledFile::SpooledFile(SpooledFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::move(other.m_fd)), m_size(other.m_size) {
    other.m_path.clear();
}

SpooledFile& SpooledFile::operator=(SpooledFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        other.m_path.clear();
        m_fd = std::move(other.m_fd);
        m_size = other.m_size;
    }
    return *this;
}

SpooledFile::~SpooledFile() {
    discard();
}

void SpooledFile::discard() {
    m_fd.reset();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}

Outcome<void> SpooledFile::append(std::string_view bytes) {
    if (!m_fd)
        return internal_failure();
    if (auto written = common::write_all(m_fd.get(), bytes); !written) {
        log_line("cannot write " + m_path.string() + ": " + written.error().message());
        return internal_failure();
    }
    m_size += bytes.size();
    return {};
}

Outcome<void> SpooledFile::close() {
    if (const std::error_code closed = m_fd.close()) {
        log_line("cannot close " + m_path.string() + ": " + closed.message());
        return internal_failure();
    }
    return {};
}

Outcome<std::string> SpooledFile::read(std::size_t max_bytes) const {
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return failed("cannot open", m_path);
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(m_size, max_bytes)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        return failed("cannot read", m_path);
    return bytes;
}

} // namespace orvane::server
