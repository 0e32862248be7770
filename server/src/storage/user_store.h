#pragma once

#include "core/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// A person as stored. `avatar_file` is a FileStore name, never a path or a URL.
struct UserRow {
    std::string id;
    std::string company_id;
    std::string email;
    std::string full_name;
    std::string role;
    std::optional<std::string> avatar_file;
    std::optional<std::string> chat_sound;
    std::optional<double> chat_sound_volume;
    std::string created_at;
};

// What GET /auth/me tells about the signed-in user beyond the row.
struct UserProfile {
    UserRow user;
    std::string company_name;
    std::vector<std::string> modules;
    std::vector<std::string> tours_seen;
};

struct NewUser {
    std::string company_id;
    std::string email;
    std::string full_name;
    std::string role;
};

// People and their own settings. Every method is one transaction.
class UserStore {
  public:
    virtual ~UserStore() = default;

    virtual Outcome<std::optional<UserRow>> find(std::string_view user_id) = 0;
    // The user a sign-in token names; none when the token was revoked since (one read for
    // every signed-in request).
    virtual Outcome<std::optional<UserRow>> find_signed_in(std::string_view user_id,
                                                           std::string_view token_id) = 0;
    // Addresses compare without regard to case.
    virtual Outcome<std::optional<UserRow>> find_by_email(std::string_view email) = 0;
    // 404 when the user does not exist.
    virtual Outcome<UserProfile> profile(std::string_view user_id) = 0;
    // The company's people, by name.
    virtual Outcome<std::vector<UserRow>> company_users(std::string_view company_id) = 0;
    // 409 when the address is taken.
    virtual Outcome<UserRow> create(const NewUser& user) = 0;

    // Sets or clears the photo; gives the file it replaced, for deletion.
    virtual Outcome<std::optional<std::string>>
    set_avatar(std::string_view user_id, std::optional<std::string> avatar_file) = 0;
    virtual Outcome<void> set_chat_sound(std::string_view user_id, std::string_view sound,
                                         double volume) = 0;
    virtual Outcome<void> set_full_name(std::string_view user_id, std::string_view full_name) = 0;
    // Records the tour as seen (once) and gives every tour seen, in the order first seen.
    virtual Outcome<std::vector<std::string>> complete_tour(std::string_view user_id,
                                                            std::string_view tour_id) = 0;
};

} // namespace orvane::server
