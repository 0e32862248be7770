/*
 * These tests encode small images in memory with libvips, pass the bytes to the conversion
 * functions and load the result again to check its format and size. The same two checks run for
 * every source format through a table of savers. The refusal tests cover input that cannot be
 * decoded, which gives 422, and an image with too many pixels, which gives 413. Objects and
 * buffers from libvips go into owning pointers as soon as they are made, so an early return
 * releases them.
 */
#include "media/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vips/vips.h>

namespace orvane::server {
namespace {

// A VipsImage is a GObject, so it is released by dropping a reference, not by delete.
struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
// The savers allocate their output with GLib, so it has to be returned with g_free.
struct Free {
    void operator()(void* memory) const { g_free(memory); }
};

using Saver = int (*)(VipsImage*, void**, std::size_t*);

// The vips savers take a variable list of options ended by a null pointer, so they do not share a
// plain function type. Each wrapper passes no options, and capturing nothing lets it convert to
// the Saver pointer the tests are parameterized on.
const Saver save_png = [](VipsImage* in, void** out, std::size_t* length) {
    return vips_pngsave_buffer(in, out, length, nullptr);
};
const Saver save_jpeg = [](VipsImage* in, void** out, std::size_t* length) {
    return vips_jpegsave_buffer(in, out, length, nullptr);
};
const Saver save_gif = [](VipsImage* in, void** out, std::size_t* length) {
    return vips_gifsave_buffer(in, out, length, nullptr);
};
const Saver save_webp = [](VipsImage* in, void** out, std::size_t* length) {
    return vips_webpsave_buffer(in, out, length, nullptr);
};

// A width × height grey gradient encoded with `saver`.
std::string make_image(int width, int height, Saver saver) {
    VipsImage* raw = nullptr;
    // vips_xyz gives each pixel its own coordinates as values, which supplies a gradient without
    // an image file. A failure here or in a later step returns an empty string, which the caller
    // has to check.
    if (vips_xyz(&raw, width, height, nullptr) != 0)
        return {};
    std::unique_ptr<VipsImage, Unref> xyz(raw);
    VipsImage* cast = nullptr;
    // The cast to 8 bits clips instead of wrapping, so in a 300 pixel wide image the columns past
    // 255 stay at 255.
    if (vips_cast_uchar(xyz.get(), &cast, nullptr) != 0)
        return {};
    std::unique_ptr<VipsImage, Unref> image(cast);
    VipsImage* rgb = nullptr;
    VipsImage* bands[] = {image.get(), image.get(), image.get()};
    if (vips_bandjoin(bands, &rgb, 3, nullptr) != 0)
        return {};
    std::unique_ptr<VipsImage, Unref> colour(rgb);
    void* out = nullptr;
    std::size_t length = 0;
    if (saver(colour.get(), &out, &length) != 0)
        return {};
    // The buffer gets its owner before the copy, since building the string may throw. The length
    // is passed along because encoded images contain NUL bytes.
    std::unique_ptr<void, Free> owned(out);
    return std::string(static_cast<char*>(out), length);
}

std::pair<int, int> webp_size(const std::string& webp) {
    VipsImage* raw = nullptr;
    // Loading from memory does not copy the bytes, so the string must stay alive as long as the
    // image; here the image is gone before the function returns. Unreadable data gives {0, 0},
    // which no expected size matches.
    if (vips_webpload_buffer(const_cast<char*>(webp.data()), webp.size(), &raw, nullptr) != 0)
        return {0, 0};
    std::unique_ptr<VipsImage, Unref> image(raw);
    return {vips_image_get_width(raw), vips_image_get_height(raw)};
}

class ImageConversion : public testing::TestWithParam<Saver> {
  protected:
    // libvips must be initialized before its operations are used, and doing it at suite level runs
    // it once before the suite's tests rather than before each of them.
    static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("media_image_test"), 0); }
};

TEST_P(ImageConversion, EveryAcceptedFormatBecomesWebpOfTheSameSize) {
    std::string source = make_image(40, 30, GetParam());
    ASSERT_FALSE(source.empty());
    auto webp = convert_to_webp(source);
    ASSERT_TRUE(webp) << webp.error().text;
    EXPECT_EQ(sniff_image_format(*webp), ImageFormat::Webp);
    EXPECT_EQ(webp_size(*webp), (std::pair{40, 30}));
}

TEST_P(ImageConversion, AvatarIsTheCentreSquare) {
    // The source is deliberately not square. Scaling it to fit a width of 64 would give a height
    // of about 26, so a 64 × 64 result shows that the shape was changed as well.
    auto avatar = square_avatar_webp(make_image(300, 120, GetParam()), 64);
    ASSERT_TRUE(avatar) << avatar.error().text;
    EXPECT_EQ(webp_size(*avatar), (std::pair{64, 64}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageConversion,
                         testing::Values(save_png, save_jpeg, save_gif, save_webp));

TEST(ImageRefusal, BrokenOrForeignBytes) {
    std::string png = make_image(64, 64, save_png);
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The truncated PNG still begins with a valid signature, so recognizing the format is not
    // enough to accept it; decoding has to fail cleanly too.
    for (const Case& c : {Case{"empty", ""}, Case{"text", "hello, not an image"},
                          Case{"truncated png", png.substr(0, png.size() / 2)},
                          Case{"svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"}}) {
        SCOPED_TRACE(c.label);
        auto webp = convert_to_webp(c.bytes);
        ASSERT_FALSE(webp);
        EXPECT_EQ(webp.error().status, 422);
    }
}

TEST(ImageRefusal, TooManyPixels) {
    // 10000 × 7000 is over the limit; a black PNG stays small on the wire.
    VipsImage* raw = nullptr;
    ASSERT_EQ(vips_black(&raw, 10000, 7000, nullptr), 0);
    std::unique_ptr<VipsImage, Unref> black(raw);
    void* out = nullptr;
    std::size_t length = 0;
    // Options are passed as name and value pairs before the closing null pointer.
    ASSERT_EQ(vips_pngsave_buffer(black.get(), &out, &length, "compression", 1, nullptr), 0);
    std::unique_ptr<void, Free> owned(out);
    std::string huge(static_cast<char*>(out), length);
    auto webp = convert_to_webp(huge);
    ASSERT_FALSE(webp);
    // The file is a valid PNG of 70 million pixels, so it is refused for its size with 413, unlike
    // the 422 given for bytes that cannot be read.
    EXPECT_EQ(webp.error().status, 413);
}

} // namespace
} // namespace orvane::server
