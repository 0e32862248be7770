#pragma once

#include "core/outcome.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// One activity reading as a device reports it.
struct ActivitySample {
    std::optional<std::string> active_app;
    std::optional<std::string> window_title;
    std::int64_t idle_seconds = 0;
    bool active = false;
    // ISO 8601 UTC with milliseconds, as the device sent it.
    std::string sampled_at;
};

struct StoredSample {
    ActivitySample sample;
    std::string device_label;
    std::string received_at;
};

struct Consent {
    std::string device_label;
    std::string consented_at;
};

struct SamplePage {
    std::vector<StoredSample> samples;
    std::int64_t total = 0;
};

// Monitoring: each company's policy (off unless switched on), the consents people gave on
// their devices and the readings those devices uploaded.
class MonitorStore {
  public:
    virtual ~MonitorStore() = default;

    virtual Outcome<bool> policy(std::string_view company_id) = 0;
    virtual Outcome<void> set_policy(std::string_view company_id, bool enabled,
                                     std::string_view changed_by,
                                     std::chrono::system_clock::time_point at) = 0;
    virtual Outcome<void> add_consent(std::string_view user_id, std::string_view device_label,
                                      std::chrono::system_clock::time_point at) = 0;
    // The user's consents, newest first.
    virtual Outcome<std::vector<Consent>> consents(std::string_view user_id) = 0;
    // Keeps the samples taken while the company's policy was on (all of them while it is on;
    // while it is off, those taken up to the switch-off) and answers how many; refused with
    // 409 when none qualifies.
    virtual Outcome<std::size_t> add_samples(std::string_view company_id, std::string_view user_id,
                                             std::string_view device_label,
                                             const std::vector<ActivitySample>& samples,
                                             std::chrono::system_clock::time_point received_at) = 0;
    // The user's samples, newest reading first.
    virtual Outcome<SamplePage> samples(std::string_view user_id, std::int64_t offset,
                                        std::int64_t limit) = 0;
};

// The refusal of an upload while the company's policy is off.
inline constexpr const char* k_monitoring_off =
    "Monitoring is off for your company, so no activity is recorded.";

} // namespace orvane::server
