#pragma once

#include "core/outcome.h"
#include "http/authenticator.h"
#include "http/uploaded_file.h"
#include "profile/profile_requests.h"
#include "storage/file_store.h"
#include "storage/user_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// What the profile works with.
struct ProfileContext {
    UserStore& users;
    FileStore& files;
    FileUrl file_url;
};

// The signed-in user's own record and settings.
class ProfileService {
  public:
    explicit ProfileService(ProfileContext context) : m_context(std::move(context)) {}

    Outcome<UserProfile> me(const SessionUser& user);
    // Any PNG, JPEG, WebP or GIF of up to 5 MB, stored as a square WebP; answers the stored
    // file's name.
    Outcome<std::string> upload_avatar(const SessionUser& user, const UploadedFile& photo);
    Outcome<void> remove_avatar(const SessionUser& user);
    // The name the member goes by everywhere.
    Outcome<void> save_name(const SessionUser& user, std::string_view full_name);
    Outcome<void> save_chat_sound(const SessionUser& user, const ChatSound& chat_sound);
    // The tours seen so far, this one among them.
    Outcome<std::vector<std::string>> complete_tour(const SessionUser& user, std::string_view tour);

  private:
    ProfileContext m_context;
};

// The largest photo accepted, before conversion.
inline constexpr std::uint64_t k_largest_photo = 5'242'880;

} // namespace orvane::server
