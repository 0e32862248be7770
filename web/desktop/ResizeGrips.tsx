import { useRef, useState, type PointerEvent } from 'react';
import { GRIP_NAMES, gripEdges, gripSize, type GripName } from './grips';
import { ResizePump, type PanelSize, type ResizePanel } from './resizePump';
import { PRIMARY_BUTTON } from './pointerButtons';
import './resizeGrips.css';

interface GripDrag {
  grip: GripName;
  screenX: number;
  screenY: number;
  start: PanelSize;
}

/** The eight invisible grips around the panel card; one drag at a time. */
export function ResizeGrips({ resizePanel }: { resizePanel: ResizePanel }) {
  const [pump] = useState(() => new ResizePump(resizePanel));
  const drag = useRef<GripDrag | null>(null);

  function press(grip: GripName, event: PointerEvent<HTMLDivElement>) {
    if (event.button !== PRIMARY_BUTTON) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = {
      grip,
      screenX: event.screenX,
      screenY: event.screenY,
      start: { width: window.innerWidth, height: window.innerHeight },
    };
    pump.begin(gripEdges(grip));
  }

  function move(event: PointerEvent<HTMLDivElement>) {
    const noted = drag.current;
    if (!noted) return;
    const dx = event.screenX - noted.screenX;
    const dy = event.screenY - noted.screenY;
    pump.move(gripSize(noted.grip, noted.start, dx, dy));
  }

  function release() {
    if (!drag.current) return;
    drag.current = null;
    pump.end();
  }

  return (
    <>
      {GRIP_NAMES.map((grip) => (
        <div
          key={grip}
          className={`panel-grip panel-grip-${grip}`}
          aria-hidden="true"
          onPointerDown={(event) => press(grip, event)}
          onPointerMove={move}
          onPointerUp={release}
          onPointerCancel={release}
          onLostPointerCapture={release}
        />
      ))}
    </>
  );
}
