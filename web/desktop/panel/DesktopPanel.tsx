import { motion, useAnimationControls, useReducedMotion } from 'motion/react';
import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type PointerEvent,
  type ReactNode,
} from 'react';
import { readToken } from '../../core/session/token';
import { BubbleButton } from '../BubbleButton';
import { bridge, setPanelOpen } from '../bridge';
import { cardVariants, type CardVariant } from './cardVariants';
import { listenForCloseShortcut } from './closeShortcut';
import { listenForImageSaves } from '../contextImage';
import { listenForExternalLinks } from './externalLinks';
import { createNativeClipboardFiles } from './nativeClipboardFiles';
import { createNativeFileDrops } from './nativeFileDrops';
import { PanelController } from './panelController';
import {
  applyPanelLayout,
  DOCK_POINT_FROM_BOTTOM,
  DOCK_POINT_FROM_RIGHT,
  PANEL_INSET,
} from './panelLayout';
import { ResizeGrips } from './ResizeGrips';
import { TrayMenuButton } from './TrayMenuButton';
import { reportFailure } from '../../core/reportFailure';
import { useShownUnread } from '../useShownUnread';
import { WindowButtons } from './WindowButtons';
import { PRIMARY_BUTTON } from '../pointerButtons';
import './desktopPanel.css';

export interface DesktopPanelProps {
  children: ReactNode;
}

interface OpenOrigin {
  originX: number;
  originY: number;
}

function isOpenOrigin(payload: unknown): payload is OpenOrigin {
  if (typeof payload !== 'object' || payload === null) return false;
  const { originX, originY } = payload as Record<string, unknown>;
  return Number.isFinite(originX) && Number.isFinite(originY);
}

/** The dock point of this window, for an opening the shell did not announce. */
function dockPoint(): OpenOrigin {
  return {
    originX: window.innerWidth - DOCK_POINT_FROM_RIGHT,
    originY: window.innerHeight - DOCK_POINT_FROM_BOTTOM,
  };
}

function afterTwoFrames(run: () => void): void {
  requestAnimationFrame(() => requestAnimationFrame(run));
}

/** The panel window's frame: the card with its title bar and grips, and the in-panel bubble. */
export function DesktopPanel({ children }: DesktopPanelProps) {
  const reducedMotion = useReducedMotion() ?? false;
  const controls = useAnimationControls();
  const card = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const [expanded, setExpanded] = useState(false);
  const [controller] = useState(
    () =>
      new PanelController(
        {
          hidePanel: bridge.hidePanel,
          dockBubble: bridge.dockBubble,
          setPanelExpanded: bridge.setPanelExpanded,
          setPanelOpen,
        },
        {
          play: async (variant: CardVariant) => {
            await controls.start(variant);
          },
          jump: (variant: CardVariant) => controls.set(variant),
          setOpen,
          setExpanded,
          afterFirstFrame: afterTwoFrames,
        },
      ),
  );

  useLayoutEffect(() => applyPanelLayout(document.documentElement), []);

  useEffect(() => {
    let removed = false;
    const close = () => void controller.close();
    const openAt = (payload: unknown) => {
      const { originX, originY } = isOpenOrigin(payload) ? payload : dockPoint();
      // The dock point in the card's own coordinates, so the card grows out of the bubble.
      card.current?.style.setProperty(
        'transform-origin',
        `${originX - PANEL_INSET}px ${originY - PANEL_INSET}px`,
      );
      controller.open();
    };
    const imageSaves = listenForImageSaves(document);
    const subscriptions = Promise.all([
      bridge.on('panel:open', openAt),
      bridge.on('panel:close', close),
      bridge.on('file-drag', createNativeFileDrops(document)),
      bridge.on('clipboard-files', createNativeClipboardFiles(document)),
      bridge.on('save-image', imageSaves.onSaveImage),
    ]);
    subscriptions.then(() => {
      if (removed) return;
      if (document.visibilityState === 'visible') {
        // The page was loaded again while the panel was shown (signing in and out reload
        // it): no `panel:open` will come, and toggling would close the panel.
        openAt(null);
      } else if (readToken() === null) {
        // Nobody signed in: show the sign-in page at once.
        bridge.togglePanel().catch(reportFailure('Opening the panel'));
      }
    }, reportFailure('Following the panel events'));
    const stopShortcut = listenForCloseShortcut(close);
    const stopLinks = listenForExternalLinks((url) => {
      bridge.openExternal(url).catch(reportFailure('Opening the link'));
    });
    return () => {
      removed = true;
      stopShortcut();
      stopLinks();
      imageSaves.stop();
      void subscriptions.then((unsubscribes) =>
        unsubscribes.forEach((unsubscribe) => unsubscribe()),
      );
    };
  }, [controller]);

  const unread = useShownUnread();

  const startDragging = () => {
    bridge.startDragging().catch(reportFailure('Moving the window'));
  };

  const dragByTitleBar = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== PRIMARY_BUTTON) return;
    if (event.target instanceof Element && event.target.closest('button')) return;
    startDragging();
  };

  const close = () => void controller.close();

  return (
    <>
      <motion.div
        ref={card}
        className="panel-card"
        variants={cardVariants(reducedMotion)}
        initial="closed"
        animate={controls}
      >
        <div className="panel-titlebar" onPointerDown={dragByTitleBar}>
          <WindowButtons
            expanded={expanded}
            onClose={close}
            onMinimize={close}
            onToggleExpanded={() => void controller.toggleExpanded()}
          />
          <TrayMenuButton readMenu={bridge.trayMenu} choose={bridge.chooseTrayEntry} />
        </div>
        {/* Tours dim the body only, so the title bar's buttons and dragging stay usable. */}
        <div className="panel-body" data-tour-frame="">
          {children}
        </div>
      </motion.div>
      <ResizeGrips resizePanel={bridge.resizePanel} />
      <div className="panel-dock-bubble">
        <BubbleButton
          open={open}
          unread={unread}
          accent="var(--violet)"
          onActivate={close}
          onDragStart={startDragging}
        />
      </div>
    </>
  );
}
