#pragma once

#include "app/services.h"
#include "storage/user_store.h"

#include <nlohmann/json.hpp>

namespace orvane::server {

// The full user record of GET /auth/me: id, fullName, email, role, avatarUrl, modules,
// companyName, toursSeen, chatSound, chatSoundVolume.
nlohmann::json user_record_json(const UserProfile& profile, const Services& services);

// A person as others see them: id, fullName, email, avatarUrl.
nlohmann::json user_summary_json(const UserRow& user, const Services& services);

// A stored photo's address, or null.
nlohmann::json avatar_url_json(const std::optional<std::string>& avatar_file,
                               const Services& services);

} // namespace orvane::server
