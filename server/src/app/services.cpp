/*
 * Joins the public address and a stored name: `a.png` becomes `/files/a.png` after `public_url`.
 */
#include "app/services.h"

namespace orvane::server {

std::string Services::file_url(std::string_view stored_name) const {
    return public_url + "/files/" + std::string(stored_name);
}

} // namespace orvane::server
