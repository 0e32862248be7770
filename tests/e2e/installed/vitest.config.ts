import { defineConfig } from 'vitest/config';
import { endToEnd } from '../vitest.config';

// The installed packages: scripts/test-package installs them, starts the installed service
// and runs these files against it.
export default defineConfig({
  test: {
    ...endToEnd,
    root: import.meta.dirname,
    include: ['**/*.test.ts'],
  },
});
