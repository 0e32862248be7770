import AxeBuilder from '@axe-core/playwright';
import type { Locator, Page } from 'playwright-core';

type NodeResult = Awaited<ReturnType<AxeBuilder['analyze']>>['passes'][number]['nodes'][number];

/** What axe found on the page as it stands. */
export interface ContrastReport {
  /** One readable line per element below WCAG AA. */
  failures: string[];
  /** One line per given part in which axe measured no text, with what kept it from it. */
  unmeasured: string[];
}

/**
 * Resolves once no transition or finite animation runs, so that the page is drawn as it will
 * stay: a drawer half closed or a dialog still fading in would be measured against the wrong
 * background. Endless animations (spinners) never settle and are left out.
 */
export async function settled(page: Page): Promise<void> {
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every(
        (animation) =>
          animation.playState !== 'running' ||
          animation.effect?.getComputedTiming().endTime === Infinity,
      ),
  );
}

function selectors(nodes: NodeResult[]): string[] {
  return nodes.flatMap((node) =>
    node.target.filter((target): target is string => typeof target === 'string'),
  );
}

/** The index of the first of `candidates` that is `part` or lies inside it, or -1. */
function firstInside(part: Locator, candidates: string[]): Promise<number> {
  return part.evaluate(
    (element, list) =>
      list.findIndex((selector) => {
        const found = document.querySelector(selector);
        return found !== null && element.contains(found);
      }),
    candidates,
  );
}

/**
 * Draws the page's background gradient as one of its colour stops, or as it was when `stop`
 * is null; returns how many stops it has (1 when it is no gradient). Axe cannot measure text
 * over a gradient, and a text's contrast against a gradient is lowest at one of its stops.
 */
function drawBackgroundAtStop(page: Page, stop: number | null): Promise<number> {
  return page.evaluate((index) => {
    const body = document.body;
    body.style.removeProperty('background');
    const image = getComputedStyle(body).backgroundImage;
    const stops = image.includes('gradient(')
      ? (image.match(/(?:rgba?|color)\([^)]*\)/g) ?? [])
      : [];
    if (index !== null && stops.length > 0) {
      body.style.setProperty('background', stops[Math.min(index, stops.length - 1)]!, 'important');
    }
    return Math.max(1, stops.length);
  }, stop);
}

/**
 * Runs axe's colour contrast rule, once for each colour stop of the page's background. `parts`
 * are what the state under test is about: a part in which axe measured nothing (not drawn
 * yet, hidden, or on a background axe cannot work out) is reported, so that a check cannot
 * pass by looking before the state is drawn.
 */
export async function checkContrast(
  page: Page,
  parts: Record<string, Locator>,
): Promise<ContrastReport> {
  const failures = new Set<string>();
  const measured = new Set<string>();
  const undecided: NodeResult[] = [];
  const stops = await drawBackgroundAtStop(page, null);
  try {
    for (let stop = 0; stop < stops; stop += 1) {
      await drawBackgroundAtStop(page, stop);
      const results = await new AxeBuilder({ page }).withRules(['color-contrast']).analyze();
      const violations = results.violations.flatMap((rule) => rule.nodes);
      for (const node of violations) {
        failures.add(`${node.target.join(' ')}: ${node.any[0]?.message ?? ''}`);
      }
      for (const selector of selectors([
        ...results.passes.flatMap((rule) => rule.nodes),
        ...violations,
      ])) {
        measured.add(selector);
      }
      undecided.push(...results.incomplete.flatMap((rule) => rule.nodes));
    }
  } finally {
    await drawBackgroundAtStop(page, null);
  }
  const unmeasured: string[] = [];
  for (const [name, part] of Object.entries(parts)) {
    if ((await firstInside(part, [...measured])) >= 0) continue;
    const reason = undecided[await firstInside(part, selectors(undecided))];
    unmeasured.push(`${name}: ${reason?.any[0]?.message ?? 'no text of it was measured'}`);
  }
  return { failures: [...failures], unmeasured };
}
