// Serving every built-in asset once through the page server (path resolution, Brotli
// decoding, content type, CSP) against Brotli-decoding the same bytes directly. Rounds of
// the two alternate so both see the same machine load; the ratio of the medians is printed.

#include "core/lifecycle/app_config.h"
#include "core/pages/embedded_assets.h"
#include "core/pages/page_server.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <brotli/decode.h>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main() {
    const orvane::AssetTable& assets = orvane::embedded_assets();
    const orvane::PageServer server(assets, orvane::content_security_policy());
    std::size_t total_size = 0;
    std::size_t total_compressed = 0;
    for (const auto& entry : assets.entries()) {
        total_size += entry.size;
        total_compressed += entry.compressed.size();
    }

    constexpr int k_rounds = 61;
    std::vector<double> served_ms;
    std::vector<double> decoded_ms;
    std::size_t checksum = 0;
    const auto serve_all = [&] {
        const auto start = Clock::now();
        for (const auto& entry : assets.entries()) {
            checksum += server.serve(entry.path).body.size();
        }
        served_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    const auto decode_all = [&] {
        const auto start = Clock::now();
        for (const auto& entry : assets.entries()) {
            std::string bytes(entry.size, '\0');
            std::size_t size = bytes.size();
            BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(), &size,
                                    reinterpret_cast<std::uint8_t*>(bytes.data()));
            checksum += size;
        }
        decoded_ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    // Which of the two goes first alternates, so neither always finds the caches warm.
    for (int round = 0; round < k_rounds; ++round) {
        if (round % 2 == 0) {
            serve_all();
            decode_all();
        } else {
            decode_all();
            serve_all();
        }
    }

    const double served = median(served_ms);
    const double decoded = median(decoded_ms);
    std::printf("page server: %zu assets, %.2f MB (%.2f MB compressed), checksum %zu\n",
                assets.entries().size(), static_cast<double>(total_size) / 1e6,
                static_cast<double>(total_compressed) / 1e6, checksum);
    std::printf("  serve every asset once:       %.3f ms (median of %d)\n", served, k_rounds);
    std::printf("  Brotli-decode the same bytes: %.3f ms\n", decoded);
    std::printf("  ratio: %.3fx (goal <= 1.1x)\n", served / decoded);
    return 0;
}
