#pragma once

#include "core/base/worker_pool.h"
#include "core/dispatch/command_dispatcher.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

namespace orvane {

// Saves the bytes into the user's Downloads folder under the cleaned name from the
// x-file-name header and answers `done`, on the main thread, with the full path (invalid
// UTF-8 shown as U+FFFD) or the failure text. The name and the folder are settled at once;
// the write runs on `pool`.
void save_download(Platform& platform, WorkerPool& pool, std::string bytes,
                   std::string_view encoded_file_name, SaveDownloadDone done);

} // namespace orvane
