/*
 * Keeps files in one folder under random names that the store makes itself, each with an optional
 * preview beside it. put and adopt return the new name, which the caller must keep, since find,
 * the preview methods and remove all take it to reach the file. Those methods check the name's
 * form before building a path, so a string with a slash or `..` never becomes one. The store holds
 * no list of its files: the folder is the record.
 */
#include "storage/file_store.h"

#include "core/log.h"
#include "core/random.h"
#include "storage/atomic_file.h"

namespace orvane::server {

namespace {

// Two hex digits stand for one byte, so new_name draws 32 / 2 = 16 random bytes. The number must
// stay even, and a change makes is_store_name refuse names already on disk.
constexpr std::size_t k_name_hex_digits = 32;

struct ContentType {
    std::string_view extension;
    std::string_view type;
};

// Both the list of extensions the store accepts and the map to their types. Without its entry
// here, a stored file can no longer be reached through find or remove.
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
    // At least one character must follow the dot: a pdf name has 32 + 1 + 3 = 36, while 33 or
    // fewer is refused. Testing the length first keeps name[32] in range.
    if (name.size() <= k_name_hex_digits + 1 || name[k_name_hex_digits] != '.')
        return false;
    if (name.substr(0, k_name_hex_digits).find_first_not_of("0123456789abcdef") !=
        std::string_view::npos)
        return false;
    return is_known_extension(name.substr(k_name_hex_digits + 1));
}

// Its extension is none of ours, so no file address ever reaches it.
std::string preview_name(std::string_view name) {
    return std::string(name) + ".preview";
}

std::string new_name(std::string_view extension) {
    return to_hex(random_bytes(k_name_hex_digits / 2)) + "." + std::string(extension);
}

} // namespace

Outcome<FileStore> FileStore::open(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return refuse(500, "cannot create " + folder.string() + ": " + error.message());
    return FileStore(std::move(folder));
}

// The extension is checked before anything is written, because find would refuse a name with an
// unknown one.
Outcome<std::string> FileStore::put(std::string_view bytes, std::string_view extension) {
    if (!is_known_extension(extension))
        return internal_failure();
    const std::string name = new_name(extension);
    auto saved = save_file_atomically(m_folder / name, bytes, Existing::Replace);
    if (!saved)
        return saved.error();
    return name;
}

// Takes over an existing file by moving it to its new name. The log gets the path and cause of a
// failed move; the caller gets only a general failure.
Outcome<std::string> FileStore::adopt(const std::filesystem::path& path,
                                      std::string_view extension) {
    if (!is_known_extension(extension))
        return internal_failure();
    const std::string name = new_name(extension);
    const std::filesystem::path target = m_folder / name;
    if (auto moved = common::move_file_durably(path, target); !moved) {
        log_line("cannot store " + path.string() + ": " + moved.error().text());
        return internal_failure();
    }
    return name;
}

// With an error_code, is_regular_file returns false instead of throwing, so a missing file, a
// folder and a failed lookup all give an empty result.
std::optional<std::filesystem::path> FileStore::find(std::string_view name) const {
    if (!is_store_name(name))
        return std::nullopt;
    std::filesystem::path path = m_folder / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> FileStore::find_preview(std::string_view name) const {
    if (!is_store_name(name))
        return std::nullopt;
    std::filesystem::path path = m_folder / preview_name(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

// `name` is that of the original file, and a later preview replaces the earlier one.
Outcome<Saved> FileStore::put_preview(std::string_view name, std::string_view pdf) {
    if (!is_store_name(name))
        return internal_failure();
    return save_file_atomically(m_folder / preview_name(name), pdf, Existing::Replace);
}

// The preview goes with its file. Deleting what is not there is no error, so a file without a
// preview needs no special case; other failures are not reported.
void FileStore::remove(std::string_view name) {
    if (!is_store_name(name))
        return;
    std::error_code ignored;
    std::filesystem::remove(m_folder / std::string(name), ignored);
    std::filesystem::remove(m_folder / preview_name(name), ignored);
}

// Looks only at what follows the last dot and does not require a store name: `a.b.png` gives
// image/png.
std::string_view FileStore::content_type(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    for (const auto& entry : k_content_types)
        if (entry.extension == extension)
            return entry.type;
    return "application/octet-stream";
}

} // namespace orvane::server
