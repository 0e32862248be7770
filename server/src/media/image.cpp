#include "media/image.h"

#include <memory>
#include <mutex>

#include <vips/vips.h>

#include "core/log.h"
#include "media/file_type.h"
#include "media/pixel_budget.h"

namespace orvane::server {
namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using ImagePtr = std::unique_ptr<VipsImage, GObjectUnref>;

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

bool start_vips() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        if (VIPS_INIT("orvane-devserver") != 0) {
            log_line(std::string("image library failed to start: ") + vips_error_buffer());
            return;
        }
        // Requests convert one image each; a cache of past operations only costs memory.
        vips_cache_set_max(0);
        vips_concurrency_set(1);
        ready = true;
    });
    return ready;
}

Refusal unreadable() {
    vips_error_clear();
    return refuse(422, "The image could not be read.");
}

// Decoding is lazy, so a broken file may only fail while it is encoded.
Refusal failed_while_encoding() {
    log_line(std::string("image conversion failed: ") + vips_error_buffer());
    return unreadable();
}

enum class Frames { First, All };

Outcome<ImagePtr> load_decoded(std::string_view bytes, Frames frames) {
    if (!start_vips())
        return internal_failure();
    auto format = sniff_image_format(bytes);
    if (!format)
        return unreadable();
    const void* data = bytes.data();
    std::size_t size = bytes.size();
    int pages = frames == Frames::All ? -1 : 1;
    VipsImage* raw = nullptr;
    int status = -1;
    // Each format goes to its own decoder, so no other loader ever sees uploaded bytes.
    // A truncated file is refused instead of being padded out with grey.
    auto fail_on = VIPS_FAIL_ON_TRUNCATED;
    switch (*format) {
    case ImageFormat::Png:
        status =
            vips_pngload_buffer(const_cast<void*>(data), size, &raw, "fail_on", fail_on, nullptr);
        break;
    case ImageFormat::Jpeg:
        status =
            vips_jpegload_buffer(const_cast<void*>(data), size, &raw, "fail_on", fail_on, nullptr);
        break;
    case ImageFormat::Gif:
        status = vips_gifload_buffer(const_cast<void*>(data), size, &raw, "n", pages, "fail_on",
                                     fail_on, nullptr);
        break;
    case ImageFormat::Webp:
        status = vips_webpload_buffer(const_cast<void*>(data), size, &raw, "n", pages, "fail_on",
                                      fail_on, nullptr);
        break;
    }
    if (status != 0)
        return unreadable();
    ImagePtr image(raw);
    long long pixels =
        static_cast<long long>(vips_image_get_width(raw)) * vips_image_get_height(raw);
    if (pixels > k_max_image_pixels)
        return refuse(413, "The image has too many pixels.");
    return image;
}

// Decoded and turned the way its orientation tag says.
Outcome<ImagePtr> load_upright(std::string_view bytes, Frames frames) {
    ORVANE_TRY(image, load_decoded(bytes, frames));
    VipsImage* rotated = nullptr;
    if (vips_autorot(image->get(), &rotated, nullptr) != 0)
        return unreadable();
    return ImagePtr(rotated);
}

Outcome<std::string> save_webp(VipsImage* image) {
    void* out = nullptr;
    std::size_t length = 0;
    if (vips_webpsave_buffer(image, &out, &length, "Q", 82, "strip", TRUE, nullptr) != 0)
        return failed_while_encoding();
    std::unique_ptr<void, GFree> owned(out);
    return std::string(static_cast<const char*>(out), length);
}

} // namespace

std::optional<ImageFormat> sniff_image_format(std::string_view head) {
    if (content_matches_type("image/png", head))
        return ImageFormat::Png;
    if (content_matches_type("image/jpeg", head))
        return ImageFormat::Jpeg;
    if (content_matches_type("image/gif", head))
        return ImageFormat::Gif;
    if (content_matches_type("image/webp", head))
        return ImageFormat::Webp;
    return std::nullopt;
}

Outcome<std::string> convert_to_webp(std::string_view bytes) {
    ORVANE_TRY(image, load_upright(bytes, Frames::All));
    // Decoding is lazy: the pixels take memory while they are encoded, so that is when they
    // count against the budget. One image at the limit always fits.
    static PixelBudget encoding(k_max_image_pixels);
    const PixelReservation reserved(encoding, static_cast<long long>(image->get()->Xsize) *
                                                  image->get()->Ysize);
    return save_webp(image->get());
}

Outcome<std::string> square_avatar_webp(std::string_view bytes, int side) {
    ORVANE_TRY(image, load_upright(bytes, Frames::First));
    VipsImage* thumbnail = nullptr;
    if (vips_thumbnail_image(image->get(), &thumbnail, side, "height", side, "crop",
                             VIPS_INTERESTING_CENTRE, "size", VIPS_SIZE_BOTH, nullptr) != 0)
        return unreadable();
    ImagePtr square(thumbnail);
    return save_webp(square.get());
}

} // namespace orvane::server
