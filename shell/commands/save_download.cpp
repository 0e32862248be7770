#include "commands/save_download.h"

#include "core/downloads/download_name.h"
#include "core/downloads/download_saver.h"

#include "common/utf8.h"

#include <utility>

namespace orvane {

void save_download(Platform& platform, WorkerPool& pool, std::string bytes,
                   std::string_view encoded_file_name, SaveDownloadDone done) {
    auto name = download_file_name(encoded_file_name);
    if (!name)
        return done(name.error());
    auto folder = platform.downloads_dir();
    if (!folder)
        return done(folder.error());

    pool.post([&platform, bytes = std::move(bytes), name = std::move(*name),
               folder = std::move(*folder), done = std::move(done)] {
        auto saved = save_download_file(folder, name, bytes);
        // Replies travel as JSON text, which must be valid UTF-8 whatever the folder's name.
        Result<std::string> reply =
            saved ? Result<std::string>(common::utf8_lossy(saved->string()))
                  : Result<std::string>(fail(common::utf8_lossy(saved.error().message)));
        platform.run_on_main_thread([done, reply = std::move(reply)] { done(reply); });
    });
}

} // namespace orvane
