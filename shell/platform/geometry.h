#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// Positions and sizes given to the windowing layer are physical pixels.
struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalRect {
    PhysicalPosition position;
    PhysicalSize size;
    bool operator==(const PhysicalRect&) const = default;
};

struct PointerPosition {
    double x = 0;
    double y = 0;
};

struct Monitor {
    std::string name;
    PhysicalRect bounds;
    // The part not covered by panels and docks.
    PhysicalRect work_area;
    // Physical pixels per logical pixel.
    double scale_factor = 1.0;
};

} // namespace orvane
