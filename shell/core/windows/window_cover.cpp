#include "core/windows/window_cover.h"

#include <algorithm>
#include <cstdint>

namespace orvane {

namespace {

// Edges as 64-bit numbers, so a far position plus a large size cannot overflow.
struct Box {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    bool empty() const { return left >= right || top >= bottom; }
};

Box box_of(const PhysicalRect& rect) {
    return {rect.position.x, rect.position.y,
            std::int64_t{rect.position.x} + std::int64_t{rect.size.width},
            std::int64_t{rect.position.y} + std::int64_t{rect.size.height}};
}

// What is left of `piece` outside `cover`: up to four boxes, the bands above and below it
// at full width and the parts left and right of it between them.
void subtract(const Box& piece, const Box& cover, std::vector<Box>& left_over) {
    const Box overlap{std::max(piece.left, cover.left), std::max(piece.top, cover.top),
                      std::min(piece.right, cover.right), std::min(piece.bottom, cover.bottom)};
    if (overlap.empty()) {
        left_over.push_back(piece);
        return;
    }
    const Box parts[] = {
        {piece.left, piece.top, piece.right, overlap.top},
        {piece.left, overlap.bottom, piece.right, piece.bottom},
        {piece.left, overlap.top, overlap.left, overlap.bottom},
        {overlap.right, overlap.top, piece.right, overlap.bottom},
    };
    for (const Box& part : parts)
        if (!part.empty())
            left_over.push_back(part);
}

} // namespace

bool fully_covered(const PhysicalRect& target, const std::vector<PhysicalRect>& covers) {
    std::vector<Box> showing{box_of(target)};
    if (showing.front().empty())
        return false;
    std::vector<Box> next;
    for (const PhysicalRect& cover : covers) {
        const Box cover_box = box_of(cover);
        next.clear();
        for (const Box& piece : showing)
            subtract(piece, cover_box, next);
        showing.swap(next);
        if (showing.empty())
            return true;
    }
    return false;
}

} // namespace orvane
