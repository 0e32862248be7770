#include "core/pages/csp.h"

#include <algorithm>

namespace orvane {

namespace {

void add_source(CspPolicy& policy, std::string_view directive, const std::string& source) {
    const auto found = std::ranges::find(policy, directive, &CspDirective::name);
    if (found == policy.end())
        return;
    if (std::ranges::find(found->sources, source) == found->sources.end())
        found->sources.push_back(source);
}

} // namespace

CspPolicy admit_service(CspPolicy base, const ServiceAddress& service) {
    add_source(base, "connect-src", service.origin);
    add_source(base, "connect-src", service.websocket_origin());
    add_source(base, "img-src", service.origin);
    add_source(base, "media-src", service.origin);
    return base;
}

std::string compose_page_csp(const CspPolicy& base, std::span<const std::string_view> script_hashes,
                             std::span<const std::string_view> inline_script_hashes) {
    std::string header;
    for (const CspDirective& directive : base) {
        if (!header.empty()) {
            header += "; ";
        }
        header += directive.name;
        for (const std::string& source : directive.sources) {
            header += ' ';
            header += source;
        }
        // Only script-src grows; style-src in particular must keep 'unsafe-inline' working.
        if (directive.name == "script-src") {
            for (const auto hashes : {script_hashes, inline_script_hashes}) {
                for (const std::string_view hash : hashes) {
                    header += ' ';
                    header += hash;
                }
            }
        }
    }
    return header;
}

} // namespace orvane
