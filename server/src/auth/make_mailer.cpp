/*
 * Chooses the delivery from the option text: exactly "log" writes to the outbox, and any other
 * value is taken as an SMTP URL.
 */
#include "auth/log_mailer.h"
#include "auth/mailer.h"
#include "auth/smtp_mailer.h"

namespace orvane::server {

std::unique_ptr<Mailer> make_mailer(const std::string& mailer, const std::string& from,
                                    const std::filesystem::path& data_dir, const Clock& clock) {
    if (mailer == "log")
        return std::make_unique<LogMailer>(data_dir / "outbox.jsonl", clock);
    return std::make_unique<SmtpMailer>(mailer, from);
}

} // namespace orvane::server
