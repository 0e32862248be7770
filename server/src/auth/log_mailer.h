#pragma once

#include "auth/mailer.h"
#include "core/clock.h"

#include <filesystem>
#include <mutex>

namespace orvane::server {

// Development delivery: one line in the server log and one JSON line in the outbox file.
class LogMailer final : public Mailer {
  public:
    LogMailer(std::filesystem::path outbox, const Clock& clock)
        : m_outbox(std::move(outbox)), m_clock(clock) {}
    Outcome<void> send(const MailMessage& message) override;

  private:
    std::mutex m_mutex;
    std::filesystem::path m_outbox;
    const Clock& m_clock;
};

} // namespace orvane::server
