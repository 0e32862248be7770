/*
 * Builds the client's JSON record of a user from a loaded profile; the avatar goes out as a URL
 * made by file_url, and an avatar, chat sound or volume that is not set becomes null, so its key
 * stays present.
 */
#include "profile/user_json.h"

namespace orvane::server {

nlohmann::json user_record_json(const UserProfile& profile, const FileUrl& file_url) {
    const UserRow& user = profile.user;
    return {{"id", user.id},
            {"fullName", user.full_name},
            {"email", user.email},
            {"role", user.role},
            {"avatarUrl", user.avatar_file ? nlohmann::json(file_url(*user.avatar_file)) : nullptr},
            {"modules", profile.modules},
            {"companyName", profile.company_name},
            {"toursSeen", profile.tours_seen},
            {"chatSound", user.chat_sound ? nlohmann::json(*user.chat_sound) : nullptr},
            {"chatSoundVolume",
             user.chat_sound_volume ? nlohmann::json(*user.chat_sound_volume) : nullptr}};
}

} // namespace orvane::server
