#pragma once

#include "auth/mailer.h"

#include <string>

namespace orvane::server {

// Sends each mail through an SMTP server with libcurl (smtp:// or smtps://; user and
// password may be given in the URL).
class SmtpMailer final : public Mailer {
  public:
    SmtpMailer(std::string url, std::string from)
        : m_url(std::move(url)), m_from(std::move(from)) {}
    Outcome<void> send(const MailMessage& message) override;

  private:
    std::string m_url;
    std::string m_from;
};

} // namespace orvane::server
