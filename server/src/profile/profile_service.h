#pragma once

#include "core/outcome.h"
#include "http/authenticator.h"
#include "http/uploaded_file.h"
#include "storage/file_store.h"
#include "storage/user_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace orvane::server {

// What the profile works with.
struct ProfileContext {
    UserStore& users;
    FileStore& files;
    FileUrl file_url;
};

// The signed-in user's own record and settings. Replies are the bodies of /auth answers.
class ProfileService {
  public:
    explicit ProfileService(ProfileContext context) : m_context(std::move(context)) {}

    Outcome<nlohmann::json> me(const SessionUser& user);
    // Any PNG, JPEG, WebP or GIF of up to 5 MB, stored as a square WebP.
    Outcome<nlohmann::json> upload_avatar(const SessionUser& user, const UploadedFile& photo);
    Outcome<nlohmann::json> remove_avatar(const SessionUser& user);
    // The name the member goes by everywhere: trimmed, 1 to 100 characters.
    Outcome<nlohmann::json> save_name(const SessionUser& user, const nlohmann::json& body);
    Outcome<nlohmann::json> save_chat_sound(const SessionUser& user, const nlohmann::json& body);
    Outcome<nlohmann::json> complete_tour(const SessionUser& user, std::string_view tour);

  private:
    ProfileContext m_context;
};

// The largest photo accepted, before conversion.
inline constexpr std::uint64_t k_largest_photo = 5'242'880;

} // namespace orvane::server
