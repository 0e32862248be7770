#pragma once

#include "storage/file_store.h"
#include "storage/user_store.h"

#include <nlohmann/json.hpp>

namespace orvane::server {

// The full user record of GET /auth/me: id, fullName, email, role, avatarUrl, modules,
// companyName, toursSeen, chatSound, chatSoundVolume.
nlohmann::json user_record_json(const UserProfile& profile, const FileUrl& file_url);

} // namespace orvane::server
