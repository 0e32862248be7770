#include "profile/user_json.h"

namespace orvane::server {

nlohmann::json avatar_url_json(const std::optional<std::string>& avatar_file,
                               const Services& services) {
    if (!avatar_file)
        return nullptr;
    return services.file_url(*avatar_file);
}

nlohmann::json user_record_json(const UserProfile& profile, const Services& services) {
    const UserRow& user = profile.user;
    return {{"id", user.id},
            {"fullName", user.full_name},
            {"email", user.email},
            {"role", user.role},
            {"avatarUrl", avatar_url_json(user.avatar_file, services)},
            {"modules", profile.modules},
            {"companyName", profile.company_name},
            {"toursSeen", profile.tours_seen},
            {"chatSound", user.chat_sound ? nlohmann::json(*user.chat_sound) : nullptr},
            {"chatSoundVolume",
             user.chat_sound_volume ? nlohmann::json(*user.chat_sound_volume) : nullptr}};
}

nlohmann::json user_summary_json(const UserRow& user, const Services& services) {
    return {{"id", user.id},
            {"fullName", user.full_name},
            {"email", user.email},
            {"avatarUrl", avatar_url_json(user.avatar_file, services)}};
}

} // namespace orvane::server
