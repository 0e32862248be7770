import { describe, expect, it, vi } from 'vitest';
import { ResizePump, type GripEdges } from './resizePump';
import { gripEdges, gripSizeAtRelease, gripSizeWhileMoving, type GripName } from './grips';

interface Call {
  args: [number, number, boolean, boolean, boolean];
  settle: (outcome: 'ok' | 'fail') => Promise<void>;
}

/** A fake shell whose `resizePanel` calls stay under way until the test settles them. */
function fakeShell() {
  const calls: Call[] = [];
  let underWay = 0;
  let mostAtOnce = 0;
  const resize = vi.fn((...args: Call['args']) => {
    underWay += 1;
    mostAtOnce = Math.max(mostAtOnce, underWay);
    return new Promise<void>((resolve, reject) => {
      calls.push({
        args,
        settle: async (outcome) => {
          underWay -= 1;
          if (outcome === 'ok') resolve();
          else reject(new Error("window 'panel' not found"));
          // Let the pump's continuation run.
          await new Promise((r) => setTimeout(r, 0));
        },
      });
    });
  });
  return { calls, resize, mostAtOnce: () => mostAtOnce };
}

const se: GripEdges = { fromLeft: false, fromTop: false };

describe('ResizePump', () => {
  it('keeps one call under way and collapses the sizes that arrive meanwhile', async () => {
    const shell = fakeShell();
    const pump = new ResizePump(shell.resize);
    pump.begin(se);
    pump.move({ width: 500, height: 700 });
    pump.move({ width: 510, height: 705 });
    pump.move({ width: 520, height: 710 });
    expect(shell.calls.map((c) => c.args)).toEqual([[500, 700, false, false, false]]);

    await shell.calls[0]!.settle('ok');
    expect(shell.calls.map((c) => c.args)).toEqual([
      [500, 700, false, false, false],
      [520, 710, false, false, false],
    ]);
    await shell.calls[1]!.settle('ok');
    expect(shell.calls).toHaveLength(2);
    expect(shell.mostAtOnce()).toBe(1);
  });

  it('ends a drag with exactly one done call carrying the final size, after the call under way', async () => {
    const shell = fakeShell();
    const pump = new ResizePump(shell.resize);
    pump.begin(se);
    for (let step = 1; step <= 20; step += 1) pump.move({ width: 400 + step, height: 600 + step });
    pump.end();
    pump.end();
    expect(shell.calls).toHaveLength(1);

    await shell.calls[0]!.settle('ok');
    await shell.calls[1]!.settle('ok');
    const doneCalls = shell.calls.filter((c) => c.args[4]);
    expect(doneCalls.map((c) => c.args)).toEqual([[420, 620, false, false, true]]);
    expect(shell.calls.at(-1)!.args[4]).toBe(true);
    expect(shell.mostAtOnce()).toBe(1);
  });

  it('sends the next size after a refused call, and logs the refusal', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const shell = fakeShell();
    const pump = new ResizePump(shell.resize);
    pump.begin(se);
    pump.move({ width: 500, height: 700 });
    pump.move({ width: 540, height: 700 });
    await shell.calls[0]!.settle('fail');
    expect(shell.calls[1]!.args).toEqual([540, 700, false, false, false]);
    pump.end();
    await shell.calls[1]!.settle('fail');
    expect(shell.calls[2]!.args).toEqual([540, 700, false, false, true]);
    expect(logged).toHaveBeenCalledTimes(2);
    expect(logged).toHaveBeenCalledWith('Resizing the panel failed', expect.any(Error));
    logged.mockRestore();
  });

  it('sends nothing for a press and release without movement', () => {
    const shell = fakeShell();
    const pump = new ResizePump(shell.resize);
    pump.begin(se);
    pump.end();
    expect(shell.resize).not.toHaveBeenCalled();
  });

  it('finishes the previous drag before a new drag that starts while a call is under way', async () => {
    const shell = fakeShell();
    const pump = new ResizePump(shell.resize);
    pump.begin(se);
    pump.move({ width: 500, height: 700 });
    pump.move({ width: 520, height: 720 });
    pump.end();
    pump.begin({ fromLeft: true, fromTop: true });
    pump.move({ width: 600, height: 800 });

    await shell.calls[0]!.settle('ok');
    await shell.calls[1]!.settle('ok');
    pump.end();
    await shell.calls[2]!.settle('ok');
    await shell.calls[3]!.settle('ok');
    expect(shell.calls.map((c) => c.args)).toEqual([
      [500, 700, false, false, false],
      [520, 720, false, false, true],
      [600, 800, true, true, false],
      [600, 800, true, true, true],
    ]);
    expect(shell.mostAtOnce()).toBe(1);
  });
});

describe('grip sizes', () => {
  // Pressed at (100, 50) in the window, (600, 300) on screen, in a 424 × 796 window that has
  // since grown to 444 × 816.
  const press = {
    screenX: 600,
    screenY: 300,
    clientX: 100,
    clientY: 50,
    size: { width: 424, height: 796 },
  };
  const current = { width: 444, height: 816 };

  it.each<[GripName, number, number, number, number, boolean, boolean]>([
    ['n', 424, 796, 424, 776, false, true],
    ['s', 424, 816, 424, 816, false, false],
    ['e', 454, 796, 454, 796, false, false],
    ['w', 414, 796, 394, 796, true, false],
    ['nw', 414, 796, 394, 776, true, true],
    ['ne', 454, 796, 454, 776, false, true],
    ['sw', 414, 816, 394, 816, true, false],
    ['se', 454, 816, 454, 816, false, false],
  ])(
    'grip %s moved by (30, 20) asks for %i × %i while moving and %i × %i at release',
    (grip, width, height, releasedWidth, releasedHeight, fromLeft, fromTop) => {
      expect(gripSizeWhileMoving(grip, press, current, 130, 70)).toEqual({ width, height });
      expect(gripSizeAtRelease(grip, press, 630, 320)).toEqual({
        width: releasedWidth,
        height: releasedHeight,
      });
      expect(gripEdges(grip)).toEqual({ fromLeft, fromTop });
    },
  );

  it('keeps a top-left drag still once the window has caught up with the pointer', () => {
    // The pointer is back at its offset from the moved corner: nothing more to grow.
    expect(gripSizeWhileMoving('nw', press, current, 100, 50)).toEqual(current);
  });
});
