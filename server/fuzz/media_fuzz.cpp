// Feeds arbitrary files through the checks and conversions uploads go through: the file name
// on the first line, the type the client reported on the second, the bytes after. The type is
// resolved and sniffed as an attachment's is; an image that passes is converted to WebP, and
// with an odd first byte also made into an avatar, as a profile photo is. Whatever a
// conversion gives must itself be a WebP the pipeline reads again, and a refusal is the
// client's fault (4xx), never the service's.
#include "media/file_type.h"
#include "media/image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orvane::server;

namespace {

[[noreturn]] void fault(std::string_view what, const std::string& detail = {}) {
    std::fprintf(stderr, "media_fuzz: %.*s %s\n", static_cast<int>(what.size()), what.data(),
                 detail.c_str());
    std::abort();
}

void check_converted(std::string_view what, const Outcome<std::string>& converted) {
    if (!converted) {
        if (converted.error().status >= 500)
            fault(what, converted.error().text);
        return;
    }
    if (sniff_image_format(*converted) != ImageFormat::Webp)
        fault(what, "gave something that is not WebP");
    if (!convert_to_webp(*converted))
        fault(what, "gave a WebP that does not convert again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool as_avatar = data[0] % 2 == 1;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t name_end = input.find('\n');
    const std::size_t type_end =
        name_end == std::string_view::npos ? name_end : input.find('\n', name_end + 1);
    if (type_end == std::string_view::npos)
        return 0;
    const std::string_view file_name = input.substr(0, name_end);
    const std::string_view reported = input.substr(name_end + 1, type_end - name_end - 1);
    const std::string_view bytes = input.substr(type_end + 1);

    const auto type = resolve_attachment_type(file_name, reported, Installers::Refused);
    // Whatever a member may attach, an administrator may too.
    if (type && resolve_attachment_type(file_name, reported, Installers::Allowed) != type)
        fault("an attachment type changed with the right to attach installers", *type);
    if (type && is_image_type(*type) &&
        content_matches_type(*type, bytes.substr(0, k_content_sniff_bytes)))
        check_converted("converting an attachment", convert_to_webp(bytes));
    if (as_avatar && sniff_image_format(bytes))
        check_converted("making an avatar", square_avatar_webp(bytes, 64));
    return 0;
}
