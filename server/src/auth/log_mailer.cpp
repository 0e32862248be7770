/*
 * Delivers mail by appending it to the outbox file as a line of JSON and then noting it in the
 * server log. The mutex lets one send at a time reach the file, and a failed open or write returns
 * early, so mail is noted only once it is in the outbox.
 */
#include "auth/log_mailer.h"

#include "common/unique_fd.h"
#include "core/iso_time.h"
#include "core/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace orvane::server {

Outcome<void> LogMailer::send(const MailMessage& message) {
    const nlohmann::json entry = {{"to", message.to},
                                  {"code", message.code},
                                  {"subject", message.subject},
                                  {"text", message.text},
                                  {"sentAt", to_iso8601(m_clock.now())}};
    // An indent of -1 keeps the entry on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    const std::string line =
        entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::scoped_lock lock(m_mutex);
    // One write of a whole line with O_APPEND, so readers never see half an entry.
    const common::UniqueFd fd(
        ::open(m_outbox.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!fd) {
        log_line("cannot open the outbox: " + std::string(std::strerror(errno)));
        return internal_failure();
    }
    // A short write counts as a failure too.
    const bool written =
        ::write(fd.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (!written) {
        log_line("cannot write the outbox");
        return internal_failure();
    }
    if (message.code.empty())
        log_line("mail to " + message.to + ": " + message.subject);
    else
        log_line("sign-in code for " + message.to + ": " + message.code);
    return {};
}

} // namespace orvane::server
