/*
 * Builds one-slide presentation packages as byte strings, without touching the disk. XML parts are
 * assembled from literals and paired with their paths, then packed into one ZIP archive in that
 * order. Relationship ids tie the parts together, so an id used in one part must match the one in
 * its .rels part. The embedded and linked variants differ only in how the slide's picture
 * relationship resolves. The sample PNG is made separately through libvips.
 */
#include "support/presentation.h"

#include <boost/crc.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include <vips/vips.h>

namespace orvane::server::testing {

namespace {

// ZIP fields are little-endian, so the low byte goes first whatever the host's order: 0x4b50 is
// written as 50 4b.
void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// The low half goes first too, so 0x04034b50 becomes the bytes 50 4b 03 04.
void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A ZIP archive of uncompressed entries, which is all a presentation package needs.
std::string zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    // The central directory grows beside the entries and is appended after them, because it must
    // record where each one starts.
    std::string directory;
    for (const auto& [name, data] : entries) {
        boost::crc_32_type crc;
        crc.process_bytes(data.data(), data.size());
        // Taken before the entry's header is written, so it points at that header; the first entry
        // gets 0. Sizes and offsets must fit in 32 bits and names in 16, since the casts drop
        // higher bits.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto name_size = static_cast<std::uint16_t>(name.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);
        // After the version come the flags, the method and the time; method 0 means stored, so the
        // data follows unchanged.
        put16(out, 0);
        // A packed date with the year in the top bits counted from 1980, then month and day: 0x21
        // is month 1, day 1 of 1980. A fixed date keeps the output the same for the same input.
        put16(out, 0x21);
        put32(out, crc.checksum());
        // The compressed and uncompressed sizes are equal because nothing is compressed.
        put32(out, size);
        put32(out, size);
        put16(out, name_size);
        put16(out, 0);
        out += name;
        out += data;

        // The directory record repeats the checksum, sizes and name of the local header, and the
        // two must agree for readers that compare them.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc.checksum());
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_size);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    // Measured before the directory is appended, so it is the directory's own start.
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice, for this disk and for the whole archive, which are the same in a
    // single-file archive.
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

constexpr const char* k_xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr const char* k_package_relationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* k_document_relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string content_types() {
    return std::string(k_xml) +
           R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
           R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)"
           R"(<Default Extension="png" ContentType="image/png"/>)"
           R"(<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>)"
           R"(<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>)"
           R"(</Types>)";
}

// Makes a .rels part with a single relationship. The target is inserted unescaped, so it must
// already be valid inside an XML attribute. An external target is taken as an address instead of a
// path within the package.
std::string relationships(const std::string& id, const std::string& type, const std::string& target,
                          bool external = false) {
    return std::string(k_xml) + "<Relationships xmlns=\"" + k_package_relationships +
           "\"><Relationship Id=\"" + id + "\" Type=\"" + k_document_relationships + "/" + type +
           "\" Target=\"" + target + "\"" + (external ? " TargetMode=\"External\"" : "") +
           "/></Relationships>";
}

constexpr const char* k_namespaces =
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

std::string presentation_part() {
    // The slide's rId2 is resolved by ppt/_rels/presentation.xml.rels, so both must change
    // together. Sizes are in units of 914400 to the inch: 9144000 by 6858000 is 10 by 7.5 inches.
    return std::string(k_xml) + "<p:presentation " + k_namespaces +
           R"(><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst>)"
           R"(<p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/>)"
           R"(</p:presentation>)";
}

// One slide holding one picture; `blip` says where the picture comes from.
std::string slide_part(const std::string& blip) {
    return std::string(k_xml) + "<p:sld " + k_namespaces +
           R"(><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/>)"
           R"(</p:nvGrpSpPr><p:grpSpPr/><p:pic><p:nvPicPr><p:cNvPr id="2" name="Picture"/>)"
           R"(<p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip )" +
           blip +
           R"(/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm>)"
           R"(<a:off x="0" y="0"/><a:ext cx="4572000" cy="3429000"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)"
           R"(</p:spTree></p:cSld></p:sld>)";
}

// The parts both variants share. The caller must add ppt/slides/slide1.xml, which the content
// types and the presentation's relationship already name.
std::vector<std::pair<std::string, std::string>> common_parts() {
    return {
        {"[Content_Types].xml", content_types()},
        {"_rels/.rels", relationships("rId1", "officeDocument", "ppt/presentation.xml")},
        {"ppt/presentation.xml", presentation_part()},
        {"ppt/_rels/presentation.xml.rels", relationships("rId2", "slide", "slides/slide1.xml")},
    };
}

} // namespace

std::string presentation_with_embedded_picture(const std::string& png) {
    auto parts = common_parts();
    parts.emplace_back("ppt/slides/slide1.xml", slide_part(R"(r:embed="rId1")"));
    // The target is relative to the slide's folder, ppt/slides, so it resolves to
    // ppt/media/image1.png, the part added next.
    parts.emplace_back("ppt/slides/_rels/slide1.xml.rels",
                       relationships("rId1", "image", "../media/image1.png"));
    parts.emplace_back("ppt/media/image1.png", png);
    return zip(parts);
}

std::string presentation_with_linked_picture(const std::string& url) {
    auto parts = common_parts();
    parts.emplace_back("ppt/slides/slide1.xml", slide_part(R"(r:link="rId1")"));
    parts.emplace_back("ppt/slides/_rels/slide1.xml.rels",
                       relationships("rId1", "image", url, true));
    return zip(parts);
}

// Gives an empty string when a libvips step fails, so callers can test for that.
std::string red_png() {
    if (VIPS_INIT("orvane-test") != 0)
        return {};
    VipsImage* raw = nullptr;
    if (vips_black(&raw, 64, 64, "bands", 3, nullptr) != 0)
        return {};
    VipsImage* red = nullptr;
    // Each band becomes value * times + add, which turns the black pixel (0, 0, 0) into (255, 0,
    // 0).
    const double add[] = {255, 0, 0};
    const double times[] = {1, 1, 1};
    // The uchar option keeps 8-bit bands; without it the result would be floating point.
    const int made = vips_linear(raw, &red, times, add, 3, "uchar", TRUE, nullptr);
    // Released before the result is checked, so the failure path drops it too; libvips keeps its
    // own reference where the new image needs one.
    g_object_unref(raw);
    if (made != 0)
        return {};
    void* out = nullptr;
    std::size_t length = 0;
    const int saved = vips_pngsave_buffer(red, &out, &length, nullptr);
    g_object_unref(red);
    if (saved != 0)
        return {};
    // Copied with its length because PNG data contains zero bytes. The buffer came from GLib's
    // allocator and must go back through g_free.
    std::string png(static_cast<const char*>(out), length);
    g_free(out);
    return png;
}

} // namespace orvane::server::testing
