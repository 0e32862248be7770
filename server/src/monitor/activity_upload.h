#pragma once

#include "core/outcome.h"
#include "storage/monitor_store.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orvane::server {

// Longest texts and batch a device may send; longer ones are refused, never cut.
inline constexpr std::size_t k_device_label_limit = 300;
inline constexpr std::size_t k_active_app_limit = 200;
inline constexpr std::size_t k_window_title_limit = 1000;
inline constexpr std::size_t k_samples_per_upload = 300;

// POST /api/monitor/activity, read and checked.
struct ActivityUpload {
    std::string device_label;
    std::vector<ActivitySample> samples;
};

// The device label of a consent or an upload: a non-empty text of at most
// k_device_label_limit characters. Refused with 400 otherwise.
Outcome<std::string> read_device_label(const nlohmann::json& body);

// Reads {deviceLabel, indicatorShown, samples}. Only what the monitoring notice names is
// accepted: a sample with any other member, a field of the wrong type or length, a time not
// in the form 2026-03-01T09:30:00.000Z, a batch that is empty or larger than
// k_samples_per_upload, or an upload made without the indicator showing is refused with 400.
Outcome<ActivityUpload> read_activity_upload(const nlohmann::json& body);

} // namespace orvane::server
