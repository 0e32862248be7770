import { useRef, useState, type PointerEvent } from 'react';
import {
  GRIP_NAMES,
  gripEdges,
  gripSizeAtRelease,
  gripSizeWhileMoving,
  type GripName,
  type GripPress,
} from './grips';
import { ResizePump, type PanelSize, type ResizePanel } from './resizePump';
import { PRIMARY_BUTTON } from '../pointerButtons';
import './resizeGrips.css';

interface GripDrag extends GripPress {
  grip: GripName;
  moved: boolean;
}

const windowSize = (): PanelSize => ({ width: window.innerWidth, height: window.innerHeight });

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
      clientX: event.clientX,
      clientY: event.clientY,
      size: windowSize(),
      moved: false,
    };
    pump.begin(gripEdges(grip));
  }

  function move(event: PointerEvent<HTMLDivElement>) {
    const noted = drag.current;
    if (!noted) return;
    noted.moved = true;
    pump.move(gripSizeWhileMoving(noted.grip, noted, windowSize(), event.clientX, event.clientY));
  }

  function release(ended?: PointerEvent<HTMLDivElement>) {
    const noted = drag.current;
    if (!noted) return;
    if (ended && noted.moved) {
      pump.move(gripSizeAtRelease(noted.grip, noted, ended.screenX, ended.screenY));
    }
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
          onPointerCancel={() => release()}
          onLostPointerCapture={() => release()}
        />
      ))}
    </>
  );
}
