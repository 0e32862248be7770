import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { windowIcons } from '../desktop/harness/x11';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, PANEL_PAGE, type OnlineShell } from '../shell-online/harness/onlineShell';

function setting(name: string): string {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests with scripts/test-package`);
  return value;
}

const INSTALLED_ICON = '/usr/share/icons/hicolor/32x32/apps/solutions.orvane.chat.png';

/** The installed icon's pixels as _NET_WM_ICON holds them: one ARGB number each. */
function installedIconPixels(): number[] {
  const rgba = execFileSync('convert', [INSTALLED_ICON, '-depth', '8', 'rgba:-']);
  const pixels: number[] = [];
  for (let at = 0; at + 4 <= rgba.length; at += 4) {
    const [r, g, b, a] = [rgba[at]!, rgba[at + 1]!, rgba[at + 2]!, rgba[at + 3]!];
    pixels.push(((a << 24) | (r << 16) | (g << 8) | b) >>> 0);
  }
  return pixels;
}

describe('the installed client against the installed service', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell | undefined;

  beforeAll(async () => {
    desktop = await OnlineDesktop.attach({
      url: setting('ORVANE_INSTALLED_SERVICE_URL'),
      outbox: setting('ORVANE_INSTALLED_OUTBOX'),
    });
  });
  afterEach(async () => {
    await shell?.stop();
    shell = undefined;
  });
  afterAll(async () => {
    await desktop?.dispose();
  });

  it('signs in through the outbox, wears the installed icon and lists the conversations', async () => {
    shell = await desktop.startShell({ ORVANE_SERVICE_URL: desktop.service.url });
    await shell.signIn(DEMO.user);

    const [icon] = await windowIcons(desktop.environment(), 'Orvane Chat Bubble');
    expect(icon && { width: icon.width, height: icon.height }).toEqual({ width: 32, height: 32 });
    expect(icon!.argb).toEqual(installedIconPixels());

    const rows = await waitFor('the conversation list', async () => {
      const count = await shell!.driver.execute<number>(
        `return document.querySelectorAll('.chat-row').length;`,
      );
      return count > 0 ? count : undefined;
    });
    expect(rows).toBeGreaterThan(0);
  });

  it('takes the service from its configuration file when the environment names none', async () => {
    const { configDir } = desktop.session;
    mkdirSync(configDir, { recursive: true });
    writeFileSync(
      join(configDir, 'config.json'),
      JSON.stringify({ serviceUrl: 'https://chat.example.com/' }),
    );
    shell = await desktop.startShell();
    await shell.driver.switchToPage(PANEL_PAGE);
    expect(await shell.driver.execute<string>('return window.__orvane.serviceUrl;')).toBe(
      'https://chat.example.com',
    );
  });
});
