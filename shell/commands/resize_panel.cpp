#include "commands/resize_panel.h"

namespace orvane {

ResizeRequest resize_request(const ResizePanelArgs& args) {
    return {
        {args.width, args.height},
        {args.from_left ? HorizontalEdge::Left : HorizontalEdge::Right,
         args.from_top ? VerticalEdge::Top : VerticalEdge::Bottom},
        args.done ? ResizeEnd::Done : ResizeEnd::Dragging,
    };
}

} // namespace orvane
