// Another user's `/auth/me` while the service is busy with hostile files, against the same
// requests on an idle service, side by side in one run, on the real orvane-devserver with its
// two network threads:
// - idle: nobody else asks anything;
// - two hostile previews: two presentations whose conversion never ends (a converter that
//   spins until the time limit stops it, run in the real sandbox), as a deck built to keep
//   the converter busy would;
// - two 64-megapixel images: two clients uploading an 8,000 × 8,000 PNG over and over.
// For each: the p50, p99 and largest answer time of /auth/me, and the delay against idle.
#include "support/bench_main.h"
#include "support/http_client.h"
#include "support/presentation.h"
#include "support/server_process.h"
#include "support/service_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <vips/vips.h>

using namespace orvane::server;
using namespace orvane::server::testing;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Each phase asks for three seconds, a request every 5 ms, so that a busy phase spans
// several conversions rather than a moment of one.
constexpr auto k_phase = std::chrono::seconds(3);
constexpr auto k_pause = std::chrono::milliseconds(5);

struct Figures {
    double p50_ms = 0;
    double p99_ms = 0;
    double max_ms = 0;
    std::size_t samples = 0;
};

// Sequential /auth/me requests for `k_phase`, each on its own connection as a page's would be.
Figures measure_me(unsigned short port, const std::string& token) {
    std::vector<double> times;
    const auto end = SteadyClock::now() + k_phase;
    while (SteadyClock::now() < end) {
        std::this_thread::sleep_for(k_pause);
        const auto started = SteadyClock::now();
        const Reply me = http_call(port, http::verb::get, "/auth/me", nullptr, bearer(token));
        times.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count());
        if (me.status != 200)
            throw std::runtime_error("/auth/me answered " + std::to_string(me.status));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back(), times.size()};
}

std::string multipart_upload(const std::string& token, const std::string& file_name,
                             const std::string& type, const std::string& content) {
    const std::string body = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                             file_name + "\"\r\nContent-Type: " + type + "\r\n\r\n" + content +
                             "\r\n--B--\r\n";
    return "POST /api/chat/attachments/upload HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
           token + "\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string large_png(int side) {
    VipsImage* black = nullptr;
    if (VIPS_INIT("orvane_preview_bench") != 0 ||
        vips_black(&black, side, side, "bands", 3, nullptr) != 0)
        throw std::runtime_error("cannot make the test image");
    void* out = nullptr;
    std::size_t length = 0;
    const int saved = vips_pngsave_buffer(black, &out, &length, "compression", 9, nullptr);
    g_object_unref(black);
    if (saved != 0)
        throw std::runtime_error("cannot encode the test image");
    std::string png(static_cast<const char*>(out), length);
    g_free(out);
    return png;
}

// Whether any process on this machine has `text` in its command line.
int processes_with(const std::string& text) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline");
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

// The service's peak resident memory so far, in MB.
double peak_mb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void print(const char* label, const Figures& figures, const Figures& idle) {
    std::printf(
        "%-26s %4zu asked  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms   delay p50 %+7.2f ms  p99 "
        "%+7.2f ms\n",
        label, figures.samples, figures.p50_ms, figures.p99_ms, figures.max_ms,
        figures.p50_ms - idle.p50_ms, figures.p99_ms - idle.p99_ms);
}

int run() {
    // The hostile converter, first on the service's PATH: it spins until it is stopped.
    TempFolder bin;
    const fs::path converter = bin.path() / "soffice";
    std::ofstream(converter) << "#!/bin/sh\nwhile :; do :; done\n";
    fs::permissions(converter, fs::perms::owner_all);
    ::setenv("PATH", (bin.path().string() + ":" + std::getenv("PATH")).c_str(), 1);

    TempFolder data;
    ServerProcess server(data.path(), {"--seed", "demo", "--threads", "2"});
    const std::string attacker = sign_in(server, data.path(), "priya@orvane.test");
    const std::string other = sign_in(server, data.path(), "jordan@orvane.test");

    const Figures idle = measure_me(server.port(), other);
    print("idle", idle, idle);

    std::vector<std::string> previews;
    for (int i = 0; i < 2; ++i) {
        const Reply deck = raw_http_call(
            server.port(),
            multipart_upload(
                attacker, "deck" + std::to_string(i) + ".pptx",
                "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                presentation_with_linked_picture("http://127.0.0.1:9/picture.png")));
        if (deck.status != 201)
            throw std::runtime_error("the presentation was not stored: " + deck.body);
        previews.push_back("/api/chat/attachments/" + deck.json["data"]["id"].get<std::string>() +
                           "/preview");
    }
    {
        std::vector<std::thread> hostile;
        hostile.reserve(previews.size());
        for (const std::string& preview : previews)
            hostile.emplace_back([&server, &attacker, preview] {
                try {
                    http_call(server.port(), http::verb::get, preview, nullptr, bearer(attacker));
                } catch (const std::exception&) {
                    // The service is stopped under it at the end.
                }
            });
        const auto deadline = SteadyClock::now() + std::chrono::seconds(30);
        while (processes_with(converter.string()) < 2 && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (processes_with(converter.string()) < 2)
            throw std::runtime_error("the two conversions did not start");
        print("two hostile previews", measure_me(server.port(), other), idle);
        // The previews end with the service.
        server.kill_hard();
        for (std::thread& thread : hostile)
            thread.join();
    }

    TempFolder image_data;
    ServerProcess images_server(image_data.path(), {"--seed", "demo", "--threads", "2"});
    const std::string uploader = sign_in(images_server, image_data.path(), "priya@orvane.test");
    const std::string reader = sign_in(images_server, image_data.path(), "jordan@orvane.test");
    const Figures idle_again = measure_me(images_server.port(), reader);
    // An image over the pixel limit is refused from its header, before anything is decoded.
    const double peak_idle = peak_mb(images_server.pid());
    const Reply over = raw_http_call(
        images_server.port(), multipart_upload(uploader, "over.png", "image/png", large_png(9000)));
    if (over.status != 413)
        throw std::runtime_error("an 81-megapixel image answered " + std::to_string(over.status));
    const double peak_refused = peak_mb(images_server.pid());
    const std::string upload = multipart_upload(uploader, "huge.png", "image/png", large_png(8000));
    std::atomic<bool> done = false;
    std::atomic<int> converted = 0;
    std::vector<std::thread> uploaders;
    uploaders.reserve(2);
    for (int i = 0; i < 2; ++i)
        uploaders.emplace_back([&] {
            while (!done) {
                if (raw_http_call(images_server.port(), upload).status == 201)
                    ++converted;
            }
        });
    while (converted == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Figures busy = measure_me(images_server.port(), reader);
    done = true;
    for (std::thread& thread : uploaders)
        thread.join();
    print("idle (second service)", idle_again, idle_again);
    print("two 64-megapixel uploads", busy, idle_again);
    std::printf("(%d images converted meanwhile)\n", converted.load());
    std::printf("service peak memory: idle %.0f MB, after refusing a 9,000 x 9,000 PNG %.0f MB, "
                "after the 64-megapixel uploads %.0f MB\n",
                peak_idle, peak_refused, peak_mb(images_server.pid()));
    return 0;
}

} // namespace

int main() {
    return run_bench("preview", run);
}
