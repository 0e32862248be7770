import { configDefaults, defineConfig } from 'vitest/config';

// End-to-end tests start real processes (the service, Chromium, the desktop shell under
// Xvfb), so files run one at a time with generous timeouts.
export const endToEnd = {
  environment: 'node',
  fileParallelism: false,
  testTimeout: 60_000,
  hookTimeout: 120_000,
} as const;

export default defineConfig({
  test: {
    ...endToEnd,
    root: import.meta.dirname,
    include: ['**/*.test.ts'],
    // Those need a private network namespace (scripts/test-e2e-online runs them) and the
    // installed packages (scripts/test-package).
    exclude: [...configDefaults.exclude, 'shell-online/**', 'installed/**'],
    globalSetup: ['browser/pagesSetup.ts'],
  },
});
