import { defineConfig } from 'vitest/config';

// End-to-end tests start real processes (the service, Chromium, the desktop shell under
// Xvfb), so files run one at a time with generous timeouts.
export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['**/*.test.ts'],
    globalSetup: ['browser/pagesSetup.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
  },
});
