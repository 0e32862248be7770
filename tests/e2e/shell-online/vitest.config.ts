import { defineConfig } from 'vitest/config';
import { endToEnd } from '../vitest.config';

// The real shell signed in to orvane-devserver. Its pages call the service on a port fixed
// at build time, so these files run only inside a private network namespace
// (scripts/test-e2e-online), never beside the other end-to-end tests.
export default defineConfig({
  test: {
    ...endToEnd,
    root: import.meta.dirname,
    include: ['**/*.test.ts'],
    globalSetup: ['privateNetwork.ts'],
  },
});
