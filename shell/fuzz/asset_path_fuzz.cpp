// Fuzzes request path resolution and serving: whatever the path, the answer is an entry of
// the table reached by one of the four lookups, and a decoded NUL never matches a file.

#include "core/lifecycle/app_config.h"
#include "core/pages/asset_path.h"
#include "core/pages/page_server.h"
#include "support/asset_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const orvane::testing::AssetFixture& fixture() {
    static const orvane::testing::AssetFixture files({
        {"/index.html", "<!doctype html><script>start()</script>", {"'sha256-inline='"}},
        {"/bubble.html", "<!doctype html>"},
        {"/assets/main-9SvOdlnh.js", "export {};"},
        {"/docs/index.html", "<p>docs</p>"},
        {"/logo.png", std::string("\x89PNG\r\n\x1a\n", 8)},
    });
    return files;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const orvane::ResolvedAsset resolved = orvane::resolve_asset_path(fixture().table(), path);
    check(resolved.entry != nullptr);

    std::string candidate = resolved.requested;
    if (candidate.starts_with('/')) {
        candidate.erase(0, 1);
    }
    const std::string key = "/" + candidate;
    const std::string_view hit = resolved.entry->path;
    check(hit == key || hit == key + ".html" || hit == key + "/index.html" || hit == "/index.html");
    if (resolved.requested.find('\0') != std::string::npos) {
        check(hit == "/index.html");
    }

    static const orvane::PageServer server(fixture().table(), orvane::content_security_policy());
    check(server.serve(path).status == 200);
    return 0;
}
