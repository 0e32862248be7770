/*
 * Builds a complete mail, headers and text, in memory and lets libcurl pull it out piece by piece
 * through a read callback while it talks to the SMTP server. The handle, the recipient list and
 * the buffer belong to one send call and are released when it returns.
 */
#include "auth/smtp_mailer.h"

#include "core/log.h"

#include <curl/curl.h>
#include <memory>

namespace orvane::server {

namespace {

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Upload {
    std::string data;
    std::size_t offset = 0;
};

// Copies at most what fits and moves the offset on. For 2500 bytes and room for 1000 the calls
// return 1000, 1000, 500 and then 0, which tells libcurl the mail is complete.
std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->data.size() - upload->offset;
    const std::size_t n = left < room ? left : room;
    upload->data.copy(buffer, n, upload->offset);
    upload->offset += n;
    return n;
}

// The bare address inside "Name <address>", or the text itself.
std::string envelope_address(const std::string& from) {
    const auto open = from.find('<');
    // Searching from the opening bracket skips an earlier '>'. In "Name <abc>" open is 5 and close
    // is 9, so 3 characters from index 6 are taken.
    const auto close = from.find('>', open);
    if (open == std::string::npos || close == std::string::npos)
        return from;
    return from.substr(open + 1, close - open - 1);
}

bool has_line_break(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

Outcome<void> SmtpMailer::send(const MailMessage& message) {
    // Header injection: addresses and subject must stay on one line.
    if (has_line_break(message.to) || has_line_break(message.subject) || has_line_break(m_from))
        return refuse(400, "Enter a valid email address.");

    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl)
        return internal_failure();
    // The empty line after the last header separates the headers from the text.
    Upload upload{"From: " + m_from + "\r\nTo: <" + message.to +
                  ">\r\nSubject: " + message.subject +
                  "\r\nContent-Type: text/plain; charset=utf-8\r\nMIME-Version: 1.0\r\n\r\n" +
                  message.text + "\r\n"};
    std::unique_ptr<curl_slist, ListCleanup> recipients(
        curl_slist_append(nullptr, ("<" + message.to + ">").c_str()));
    const std::string from = "<" + envelope_address(m_from) + ">";

    curl_easy_setopt(curl.get(), CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
    // libcurl keeps the pointer to this list instead of copying it, so the list must live until
    // the transfer ends.
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        log_line("sending mail failed: " + std::string(curl_easy_strerror(result)));
        return internal_failure();
    }
    return {};
}

} // namespace orvane::server
