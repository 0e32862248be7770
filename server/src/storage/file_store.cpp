#include "storage/file_store.h"

#include "core/log.h"
#include "core/random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::server {

namespace {

constexpr std::size_t k_name_hex_digits = 32;

struct ContentType {
    std::string_view extension;
    std::string_view type;
};

constexpr ContentType k_content_types[] = {
    {"webp", "image/webp"}, {"png", "image/png"},       {"jpg", "image/jpeg"},
    {"gif", "image/gif"},   {"pdf", "application/pdf"}, {"bin", "application/octet-stream"},
};

bool is_known_extension(std::string_view extension) {
    for (const auto& entry : k_content_types)
        if (entry.extension == extension)
            return true;
    return false;
}

// Our names are 32 lower-case hex digits, a dot and a known extension; nothing else.
bool is_store_name(std::string_view name) {
    if (name.size() <= k_name_hex_digits + 1 || name[k_name_hex_digits] != '.')
        return false;
    if (name.substr(0, k_name_hex_digits).find_first_not_of("0123456789abcdef") !=
        std::string_view::npos)
        return false;
    return is_known_extension(name.substr(k_name_hex_digits + 1));
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Outcome<FileStore> FileStore::open(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return refuse(500, "cannot create " + folder.string() + ": " + error.message());
    return FileStore(std::move(folder));
}

Outcome<std::string> FileStore::put(std::string_view bytes, std::string_view extension) {
    if (!is_known_extension(extension))
        return internal_failure();
    const std::string name =
        to_hex(random_bytes(k_name_hex_digits / 2)) + "." + std::string(extension);
    const std::filesystem::path final_path = m_folder / name;
    const std::filesystem::path temp_path = m_folder / ("." + name + ".part");

    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        log_line("cannot create " + temp_path.string() + ": " + std::strerror(errno));
        return internal_failure();
    }
    const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp_path.c_str(), final_path.c_str()) != 0) {
        log_line("cannot store " + final_path.string() + ": " + std::strerror(errno));
        ::unlink(temp_path.c_str());
        return internal_failure();
    }
    // The rename itself must survive a crash too.
    const int folder_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return name;
}

std::optional<std::filesystem::path> FileStore::find(std::string_view name) const {
    if (!is_store_name(name))
        return std::nullopt;
    std::filesystem::path path = m_folder / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

void FileStore::remove(std::string_view name) {
    if (!is_store_name(name))
        return;
    std::error_code ignored;
    std::filesystem::remove(m_folder / std::string(name), ignored);
}

std::string_view FileStore::content_type(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    for (const auto& entry : k_content_types)
        if (entry.extension == extension)
            return entry.type;
    return "application/octet-stream";
}

} // namespace orvane::server
