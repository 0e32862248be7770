import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { mappedWindows } from '../desktop/harness/x11';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

// The smallest panel a person can drag it to.
const SMALLEST = { width: 384, height: 560 };

interface Edges {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

interface CardView {
  title: string;
  count: string;
  card: Edges;
  panel: Edges;
}

describe('guided tours in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell | undefined;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
  });
  afterEach(async () => {
    await shell?.stop();
    shell = undefined;
  });
  afterAll(async () => {
    await desktop?.dispose();
  });

  /**
   * The tour card titled `title` and the panel card, once the tour card stands still: the
   * same on two frames the page drew one after the other, so a page that draws late is waited
   * for rather than taken as still.
   */
  async function tourCard(title: string): Promise<CardView> {
    return waitFor(`the tour card "${title}" standing still`, async () => {
      const [before, after] = await shell!.driver.executeAsync<[CardView | null, CardView | null]>(
        `const done = arguments[arguments.length - 1];
         const edges = (element) => {
           const { left, top, right, bottom } = element.getBoundingClientRect();
           return { left, top, right, bottom };
         };
         const read = () => {
           const card = document.querySelector('.tour-card');
           const panel = document.querySelector('.panel-card');
           if (!card || !panel) return null;
           return {
             title: card.querySelector('.tour-title').textContent,
             count: card.querySelector('.tour-count').textContent,
             card: edges(card),
             panel: edges(panel),
           };
         };
         const first = read();
         requestAnimationFrame(() => requestAnimationFrame(() => done([first, read()])));`,
      );
      const still =
        before !== null &&
        before.title === title &&
        JSON.stringify(before) === JSON.stringify(after);
      return still ? before : undefined;
    });
  }

  /**
   * Whether the cut-out rests 8 px around the step's target and the target is drawn at its
   * own middle, and whether the title bar's close button is still the element under the
   * pointer at its middle (a tour must not cover it).
   */
  async function spotlightAndTitleBar(marker: string) {
    return shell!.driver.execute<{ lit: string; titleBarFree: boolean }>(
      `const target = document.querySelector(arguments[0]);
       const highlight = document.querySelector('.tour-highlight');
       const layer = document.querySelector('.tour-layer');
       const middleOf = (box) => [box.left + box.width / 2, box.top + box.height / 2];
       const near = (a, b) => Math.abs(a - b) < 1;
       let lit = 'no target or no cut-out';
       if (target && highlight && layer) {
         const t = target.getBoundingClientRect();
         const h = highlight.getBoundingClientRect();
         const drawn = document.elementsFromPoint(...middleOf(t)).find((e) => !layer.contains(e));
         const fits = near(h.left, t.left - 8) && near(h.top, t.top - 8) &&
           near(h.right, t.right + 8) && near(h.bottom, t.bottom + 8);
         lit = !fits ? 'cut-out ' + JSON.stringify(h) + ' around ' + JSON.stringify(t)
           : drawn !== undefined && target.contains(drawn) ? 'lit' : 'covered';
       }
       const close = document.querySelector('.panel-titlebar .window-button-close');
       const hit = close && document.elementFromPoint(...middleOf(close.getBoundingClientRect()));
       return { lit, titleBarFree: Boolean(hit && close.contains(hit)) };`,
      [`[data-tour="${marker}"]`],
    );
  }

  /** Throws what is wrong, so that waiting in vain reports it. */
  async function litOrThrow(marker: string): Promise<true> {
    const { lit } = await spotlightAndTitleBar(marker);
    if (lit !== 'lit') throw new Error(lit);
    return true;
  }

  const inside = (inner: Edges, outer: Edges) =>
    inner.left >= outer.left &&
    inner.top >= outer.top &&
    inner.right <= outer.right &&
    inner.bottom <= outer.bottom;

  it(
    'shows a new person the chat page tour inside the panel at its smallest size',
    { timeout: 120_000 },
    async () => {
      const {
        groupIds: [group],
      } = await desktop.makeGroups(['Tour practice']);
      const { configDir } = desktop.session;
      mkdirSync(configDir, { recursive: true });
      writeFileSync(
        join(configDir, 'panel-size.json'),
        JSON.stringify({ compact: [SMALLEST.width, SMALLEST.height], expanded: [984, 760] }),
      );

      shell = await desktop.startShell();
      await shell.signIn(DEMO.user, 'unseen');
      const [panel] = (await mappedWindows(desktop.environment(), shell.pid)).filter(
        (window) => window.title === 'Orvane Chat',
      );
      expect(panel).toMatchObject(SMALLEST);

      const first = await tourCard('Start a conversation');
      expect(first.count).toBe('Step 1 of 2');
      expect(inside(first.card, first.panel), JSON.stringify(first)).toBe(true);
      // Measured from the panel as it stands once opened, not from its opening animation.
      await waitFor('the cut-out on "New"', () => litOrThrow('chat-new'));
      expect((await spotlightAndTitleBar('chat-new')).titleBarFree).toBe(true);

      // With a conversation open the composer, at the panel's bottom, is the second step.
      await shell.driver.execute(`location.assign('/?channel=' + arguments[0]); return null;`, [
        group,
      ]);
      await tourCard('Start a conversation');
      await shell.driver.click('.tour-card .btn-primary');
      const second = await tourCard('Send messages and files');
      expect(second.count).toBe('Step 2 of 2');
      expect(inside(second.card, second.panel), JSON.stringify(second)).toBe(true);
      await waitFor('the cut-out on the composer', () => litOrThrow('chat-composer'));
    },
  );
});
