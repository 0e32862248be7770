#pragma once

#include "core/clock.h"
#include "core/outcome.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orvane::server {

struct MailMessage {
    std::string to;
    std::string subject;
    std::string text;
    // The sign-in code, for the development outbox; not part of what SMTP sends apart from
    // the text.
    std::string code;
};

// Delivers sign-in mails.
class Mailer {
  public:
    virtual ~Mailer() = default;
    virtual Outcome<void> send(const MailMessage& message) = 0;
};

// `log`: the code goes to the server log and one JSON line per mail is appended to
// `outbox.jsonl` in the data folder (`to`, `code`, `subject`, `text`, `sentAt`).
// smtp://… or smtps://…: sent through that server by libcurl.
// `mailer` has been checked by the option parser.
std::unique_ptr<Mailer> make_mailer(const std::string& mailer, const std::string& from,
                                    const std::filesystem::path& data_dir, const Clock& clock);

} // namespace orvane::server
