/*
 * Reads the signing secret from its file, or makes one when there is no file yet and then uses
 * whichever secret the file ends up holding.
 */
#include "auth/secret_file.h"

#include "core/log.h"
#include "core/random.h"
#include "storage/atomic_file.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace orvane::server {

namespace {

constexpr std::size_t k_secret_bytes = 32;

Outcome<std::string> read_secret(const std::filesystem::path& file) {
    struct stat info {};
    // Mask 077 covers the group and other bits: 0640 leaves 040 and is narrowed, 0600 leaves 0.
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
    // Two hex digits per byte make 64 characters the shortest accepted secret, counted after
    // trailing line breaks are gone.
    if (!in || secret.size() < 2 * k_secret_bytes)
        return refuse(500, "the secret file " + file.string() + " is unreadable or too short");
    return secret;
}

} // namespace

Outcome<std::string> load_or_create_secret(const std::filesystem::path& file) {
    if (std::error_code error; std::filesystem::exists(file, error))
        return read_secret(file);
    const std::string secret = to_hex(random_bytes(k_secret_bytes));
    // Saved whole or not at all, and kept when another start saved one first.
    auto saved = save_file_atomically(file, secret + "\n", Existing::Keep);
    if (!saved)
        return refuse(500, "cannot write " + file.string());
    // Another start saved its secret first, and tokens signed with the one made here would not
    // match it.
    if (*saved == Saved::KeptExisting)
        return read_secret(file);
    return secret;
}

} // namespace orvane::server
