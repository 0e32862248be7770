#pragma once

#include "core/outcome.h"
#include "storage/atomic_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// Turns a stored file name into the address clients load it from.
using FileUrl = std::function<std::string(std::string_view stored_name)>;

// Stored files (photos, attachments) in one folder under the data folder. Names are made
// here from random bytes plus a fixed extension; no part of a name ever comes from the
// client. Each file is saved atomically, so a name that exists always holds a whole file.
class FileStore {
  public:
    static Outcome<FileStore> open(std::filesystem::path folder);

    // Stores `bytes`; gives the new name, such as `3f9c…e1.webp`. `extension` is one of ours
    // (without the dot), never the client's.
    Outcome<std::string> put(std::string_view bytes, std::string_view extension);

    // Stores the whole file at `path` (on the same file system) by moving it in; gives the
    // new name as `put` does. On failure the file stays where it was.
    Outcome<std::string> adopt(const std::filesystem::path& path, std::string_view extension);

    // The file's path when `name` is one this store could have made and it exists.
    std::optional<std::filesystem::path> find(std::string_view name) const;

    // A stored file's preview (a PDF made from it), kept beside it and removed with it; it is
    // never served by a file address.
    std::optional<std::filesystem::path> find_preview(std::string_view name) const;
    Outcome<Saved> put_preview(std::string_view name, std::string_view pdf);

    // Removing a name that is not there is not an error.
    void remove(std::string_view name);

    // The content type served for a stored name, by its extension.
    static std::string_view content_type(std::string_view name);

  private:
    explicit FileStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::filesystem::path m_folder;
};

} // namespace orvane::server
