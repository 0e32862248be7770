/*
 * Joins the policy's directives into one header value, with spaces between sources and semicolons
 * between directives, and adds the script hashes to script-src.
 */
#include "core/csp.h"

namespace orvane {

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
            // Both lists are appended as given, so each hash must already be written as a CSP
            // source, quotes included. They extend only a script-src that the base policy has;
            // without one they appear nowhere.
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
