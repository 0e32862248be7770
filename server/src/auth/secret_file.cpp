#include "auth/secret_file.h"

#include "core/log.h"
#include "core/random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::server {

namespace {

constexpr std::size_t k_secret_bytes = 32;

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

Outcome<std::string> read_secret(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        log_line("narrowing the permissions of " + file.string() + " to 0600");
        ::chmod(file.c_str(), 0600);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r'))
        secret.pop_back();
    if (!in || secret.size() < 2 * k_secret_bytes)
        return refuse(500, "the secret file " + file.string() + " is unreadable or too short");
    return secret;
}

} // namespace

Outcome<std::string> load_or_create_secret(const std::filesystem::path& file) {
    FileDescriptor created{::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (created.fd < 0) {
        if (errno == EEXIST)
            return read_secret(file);
        return refuse(500, "cannot create " + file.string() + ": " + std::strerror(errno));
    }
    const std::string secret = to_hex(random_bytes(k_secret_bytes));
    const std::string line = secret + "\n";
    if (::write(created.fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fsync(created.fd) != 0) {
        ::unlink(file.c_str());
        return refuse(500, "cannot write " + file.string());
    }
    return secret;
}

} // namespace orvane::server
