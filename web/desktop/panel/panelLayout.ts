/** Logical px of the panel window's layout; the shell's dock point depends on the dock values. */
export const PANEL_INSET = 12;
export const PANEL_DOCK = 84;
export const DOCK_PAD = 16;
export const PANEL_BAR_HEIGHT = 36;
export const GRIP_OUT = 8;
export const GRIP = GRIP_OUT + 2;
export const GRIP_CORNER = 14;

/** The centre of the in-panel bubble (60 px, 12 px from the right edge), where the shell docks. */
export const DOCK_POINT_FROM_RIGHT = 12 + 30;
export const DOCK_POINT_FROM_BOTTOM = DOCK_PAD + 30;

const LAYOUT_VARIABLES: ReadonlyArray<[string, number]> = [
  ['--panel-inset', PANEL_INSET],
  ['--panel-dock', PANEL_DOCK],
  ['--dock-pad', DOCK_PAD],
  ['--panel-bar-h', PANEL_BAR_HEIGHT],
  ['--grip-out', GRIP_OUT],
  ['--grip', GRIP],
  ['--grip-corner', GRIP_CORNER],
];

export const DESKTOP_PANEL_CLASS = 'desktop-panel';

/** Marks the document as the desktop panel and publishes the layout to the style sheets. */
export function applyPanelLayout(root: HTMLElement): () => void {
  root.classList.add(DESKTOP_PANEL_CLASS);
  for (const [name, value] of LAYOUT_VARIABLES) root.style.setProperty(name, `${value}px`);
  return () => {
    root.classList.remove(DESKTOP_PANEL_CLASS);
    for (const [name] of LAYOUT_VARIABLES) root.style.removeProperty(name);
  };
}
