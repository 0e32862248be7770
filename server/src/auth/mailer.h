#pragma once

#include "core/clock.h"
#include "core/mailer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orvane::server {

// `log`: the code goes to the server log and one JSON line per mail is appended to
// `outbox.jsonl` in the data folder (`to`, `code`, `subject`, `text`, `sentAt`).
// smtp://… or smtps://…: sent through that server by libcurl.
// `mailer` has been checked by the option parser.
std::unique_ptr<Mailer> make_mailer(const std::string& mailer, const std::string& from,
                                    const std::filesystem::path& data_dir, const Clock& clock);

} // namespace orvane::server
