import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { waitFor } from '../../harness/processes';

const run = promisify(execFile);

async function output(env: NodeJS.ProcessEnv, command: string, args: string[]): Promise<string> {
  return (await run(command, args, { env, timeout: 10_000 })).stdout;
}

/** A root window property as xprop prints it, or undefined when it is not set. */
export async function rootProperty(
  env: NodeJS.ProcessEnv,
  name: string,
): Promise<string | undefined> {
  const text = await output(env, 'xprop', ['-root', name]);
  return text.includes('not found') || text.includes('no such atom') ? undefined : text.trim();
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The first desktop's work area as the window manager announces it. */
export async function workArea(env: NodeJS.ProcessEnv): Promise<Rect> {
  const text = await waitFor('_NET_WORKAREA', () => rootProperty(env, '_NET_WORKAREA'));
  const [x, y, width, height] = text.split('=')[1]!.split(',').map(Number);
  return { x: x!, y: y!, width: width!, height: height! };
}

export interface X11Window {
  id: string;
  title: string;
  x: number;
  y: number;
  width: number;
  height: number;
  /** The atoms of _NET_WM_STATE, e.g. _NET_WM_STATE_ABOVE. */
  states: string[];
  /** _NET_WM_DESKTOP; 0xFFFFFFFF means every desktop. */
  desktop: number | undefined;
}

async function describe(env: NodeJS.ProcessEnv, id: string): Promise<X11Window> {
  const title = (await output(env, 'xdotool', ['getwindowname', id])).trim();
  const geometry = await output(env, 'xdotool', ['getwindowgeometry', '--shell', id]);
  const field = (name: string) =>
    Number(geometry.match(new RegExp(`^${name}=(-?\\d+)$`, 'm'))?.[1]);
  const properties = await output(env, 'xprop', ['-id', id, '_NET_WM_STATE', '_NET_WM_DESKTOP']);
  const stateLine = properties.match(/^_NET_WM_STATE\(ATOM\) = (.*)$/m)?.[1] ?? '';
  const desktop = properties.match(/^_NET_WM_DESKTOP\(CARDINAL\) = (\d+)$/m)?.[1];
  return {
    id,
    title,
    x: field('X'),
    y: field('Y'),
    width: field('WIDTH'),
    height: field('HEIGHT'),
    states: stateLine
      .split(',')
      .map((state) => state.trim())
      .filter(Boolean),
    desktop: desktop === undefined ? undefined : Number(desktop),
  };
}

/** The program's windows that are mapped on screen. */
export async function mappedWindows(env: NodeJS.ProcessEnv, pid: number): Promise<X11Window[]> {
  let ids: string[];
  try {
    const text = await output(env, 'xdotool', ['search', '--onlyvisible', '--pid', String(pid)]);
    ids = text.split('\n').filter(Boolean);
  } catch {
    // xdotool exits 1 when nothing matches.
    ids = [];
  }
  return Promise.all(ids.map((id) => describe(env, id)));
}

/** Waits until the mapped windows are exactly those titled, in any order. */
export function waitForMapped(
  env: NodeJS.ProcessEnv,
  pid: number,
  titles: string[],
  context = '',
): Promise<X11Window[]> {
  const wanted = [...titles].sort().join('|');
  return waitFor(`windows ${wanted}${context}`, async () => {
    const windows = await mappedWindows(env, pid);
    return windows
      .map((w) => w.title)
      .sort()
      .join('|') === wanted
      ? windows
      : undefined;
  });
}

/**
 * The process that owns the window titled exactly `title`, mapped or not. xdotool's walk over
 * the window tree fails when another window goes away meanwhile, so it is tried again.
 */
export function windowPid(env: NodeJS.ProcessEnv, title: string): Promise<number> {
  return waitFor(`the window ${title}`, async () => {
    const text = await output(env, 'xdotool', ['search', '--name', `^${title}$`, 'getwindowpid']);
    return Number(text.trim().split('\n')[0]);
  });
}

/** Real input and window calls through XTest and the window manager. */
export async function xdotool(env: NodeJS.ProcessEnv, ...args: string[]): Promise<void> {
  await output(env, 'xdotool', args);
}

/** The mapped window titled exactly `title`; xdotool fails while there is none. */
export async function mappedWindowTitled(env: NodeJS.ProcessEnv, title: string): Promise<string> {
  const text = await output(env, 'xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]);
  return text.split('\n')[0]!;
}

/**
 * Whether a click at the pointer goes to the window `id` now. The X server finds the window
 * under the pointer counting each window's input region, and names the top-level one there:
 * the window manager's frame around `id`, or `id` itself.
 */
export async function takesThePointer(env: NodeJS.ProcessEnv, id: string): Promise<boolean> {
  const location = await output(env, 'xdotool', ['getmouselocation', '--shell']);
  const under = Number(/^WINDOW=(\d+)$/m.exec(location)?.[1]);
  for (let window = Number(id); ;) {
    if (window === under) return true;
    const tree = await output(env, 'xwininfo', ['-tree', '-id', String(window)]);
    const root = /Root window id: (0x[0-9a-f]+)/.exec(tree)?.[1];
    const parent = /Parent window id: (0x[0-9a-f]+)/.exec(tree)?.[1];
    if (parent === undefined || parent === root) return false;
    window = Number(parent);
  }
}

export async function moveWindow(env: NodeJS.ProcessEnv, id: string, x: number, y: number) {
  await xdotool(env, 'windowmove', '--sync', id, String(x), String(y));
}

export interface WindowIcon {
  width: number;
  height: number;
  /** Whether any pixel of the image is opaque. */
  drawn: boolean;
  /** The pixels row by row, each an ARGB number. */
  argb: number[];
}

/**
 * The top-level window titled exactly `title`, mapped or not. A tray icon embedded by XEmbed
 * may carry the same title; it is no window of its own, so it is left out.
 */
async function topLevelWindow(env: NodeJS.ProcessEnv, title: string): Promise<string> {
  const ids = (await output(env, 'xdotool', ['search', '--name', `^${title}$`]))
    .split('\n')
    .filter(Boolean);
  const topLevel: string[] = [];
  for (const id of ids) {
    const embedded = await output(env, 'xprop', ['-id', id, '_XEMBED_INFO']);
    if (embedded.includes('not found')) topLevel.push(id);
  }
  if (topLevel.length !== 1) {
    throw new Error(`${topLevel.length} top-level windows titled ${title}`);
  }
  return topLevel[0]!;
}

/** The images of the window's _NET_WM_ICON, mapped or not, found by its exact title. */
export async function windowIcons(env: NodeJS.ProcessEnv, title: string): Promise<WindowIcon[]> {
  const id = await topLevelWindow(env, title);
  // Plain numbers rather than xprop's drawing of the icons.
  const text = await output(env, 'xprop', [
    '-id',
    id,
    '-notype',
    '-f',
    '_NET_WM_ICON',
    '32c',
    ' = $0+\n',
    '_NET_WM_ICON',
  ]);
  const values = (text.split('=')[1] ?? '').split(',').map(Number);
  const icons: WindowIcon[] = [];
  for (let at = 0; at + 2 <= values.length;) {
    const [width, height] = [values[at]!, values[at + 1]!];
    const pixels = values.slice(at + 2, at + 2 + width * height);
    icons.push({ width, height, drawn: pixels.some((argb) => argb >>> 24 === 0xff), argb: pixels });
    at += 2 + width * height;
  }
  return icons;
}

/** Where the window's own top left corner is on the screen, inside any frame. */
export async function windowOrigin(
  env: NodeJS.ProcessEnv,
  id: string,
): Promise<{ x: number; y: number }> {
  const geometry = await output(env, 'xdotool', ['getwindowgeometry', '--shell', id]);
  const field = (name: string) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(geometry)?.[1]);
  return { x: field('X'), y: field('Y') };
}
