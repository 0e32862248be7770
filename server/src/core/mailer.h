#pragma once

#include "core/outcome.h"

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

// Delivers mails: sign-in codes and invitations.
class Mailer {
  public:
    virtual ~Mailer() = default;
    virtual Outcome<void> send(const MailMessage& message) = 0;
};

} // namespace orvane::server
