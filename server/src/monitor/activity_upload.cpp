#include "monitor/activity_upload.h"

#include "common/utf8.h"
#include "core/iso_time.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace orvane::server {

namespace {

constexpr std::array<std::string_view, 5> k_sample_members = {"activeApp", "windowTitle",
                                                              "idleSeconds", "active", "sampledAt"};

Refusal bad_sample(std::size_t index, std::string_view problem) {
    return refuse(400, "Reading " + std::to_string(index + 1) + " " + std::string(problem));
}

// Exactly YYYY-MM-DDTHH:MM:SS.mmmZ, naming a real time.
bool is_sample_time(std::string_view text) {
    constexpr std::string_view k_shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != k_shape.size())
        return false;
    for (std::size_t i = 0; i < k_shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (k_shape[i] == 'd' ? !digit : text[i] != k_shape[i])
            return false;
    }
    return parse_iso8601(text).has_value();
}

Outcome<std::optional<std::string>> optional_text(const nlohmann::json& value, std::size_t limit,
                                                  std::size_t index, std::string_view what) {
    if (value.is_null())
        return std::optional<std::string>();
    if (!value.is_string())
        return bad_sample(index, "has " + std::string(what) + " that is not text.");
    const std::string& text = value.get_ref<const std::string&>();
    if (utf16_length(text) > limit)
        return bad_sample(index, "has " + std::string(what) + " longer than " +
                                     std::to_string(limit) + " characters.");
    return std::optional<std::string>(text);
}

Outcome<ActivitySample> read_sample(const nlohmann::json& value, std::size_t index) {
    if (!value.is_object())
        return bad_sample(index, "is not a reading.");
    for (const auto& [key, member] : value.items())
        if (std::find(k_sample_members.begin(), k_sample_members.end(), key) ==
            k_sample_members.end())
            return bad_sample(index, "carries \"" + common::utf8_lossy(key.substr(0, 40)) +
                                         "\", which is never recorded.");
    for (std::string_view key : k_sample_members)
        if (!value.contains(key))
            return bad_sample(index, "has no " + std::string(key) + ".");

    ActivitySample sample;
    ORVANE_TRY(app, optional_text(value.at("activeApp"), k_active_app_limit, index, "an app name"));
    sample.active_app = std::move(*app);
    ORVANE_TRY(title, optional_text(value.at("windowTitle"), k_window_title_limit, index,
                                    "a window title"));
    sample.window_title = std::move(*title);

    const nlohmann::json& idle = value.at("idleSeconds");
    const bool whole_and_in_range =
        idle.is_number_unsigned()
            ? idle.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)
            : idle.is_number_integer() && idle.get<std::int64_t>() >= 0;
    if (!whole_and_in_range)
        return bad_sample(index, "has idle seconds that are not a whole number of zero or more.");
    sample.idle_seconds = idle.get<std::int64_t>();

    const nlohmann::json& active = value.at("active");
    if (!active.is_boolean())
        return bad_sample(index, "has an active flag that is not true or false.");
    sample.active = active.get<bool>();

    const nlohmann::json& at = value.at("sampledAt");
    if (!at.is_string() || !is_sample_time(at.get_ref<const std::string&>()))
        return bad_sample(index, "has no time in the form 2026-03-01T09:30:00.000Z.");
    sample.sampled_at = at.get<std::string>();
    return sample;
}

} // namespace

Outcome<std::string> read_device_label(const nlohmann::json& body) {
    const auto found = body.find("deviceLabel");
    if (found == body.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        return refuse(400, "Name the device the readings come from.");
    const std::string& label = found->get_ref<const std::string&>();
    if (utf16_length(label) > k_device_label_limit)
        return refuse(400, "Device names can be up to " + std::to_string(k_device_label_limit) +
                               " characters.");
    return label;
}

Outcome<ActivityUpload> read_activity_upload(const nlohmann::json& body) {
    ActivityUpload upload;
    ORVANE_TRY(label, read_device_label(body));
    upload.device_label = std::move(*label);

    const auto shown = body.find("indicatorShown");
    if (shown == body.end() || !shown->is_boolean() || !shown->get<bool>())
        return refuse(400, "Activity is only recorded while the monitoring indicator shows.");

    const auto samples = body.find("samples");
    if (samples == body.end() || !samples->is_array() || samples->empty() ||
        samples->size() > k_samples_per_upload)
        return refuse(400, "Send between 1 and " + std::to_string(k_samples_per_upload) +
                               " readings at a time.");
    upload.samples.reserve(samples->size());
    for (std::size_t index = 0; index < samples->size(); ++index) {
        ORVANE_TRY(sample, read_sample((*samples)[index], index));
        upload.samples.push_back(std::move(*sample));
    }
    return upload;
}

} // namespace orvane::server
