/// <reference types="vitest/config" />
import { resolve } from 'node:path';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

const ROOT = import.meta.dirname;

// One multi-page build: the chat client, the bubble and the monitor pill. The shell embeds
// the output folder; `vite preview` serves the same files to a plain browser.
export default defineConfig({
  root: ROOT,
  base: '/',
  plugins: [react()],
  publicDir: resolve(ROOT, 'public'),
  build: {
    outDir: resolve(ROOT, '../assets'),
    emptyOutDir: true,
    target: 'es2022',
    rollupOptions: {
      input: {
        main: resolve(ROOT, 'index.html'),
        bubble: resolve(ROOT, 'bubble.html'),
        monitor: resolve(ROOT, 'monitor.html'),
      },
    },
  },
  server: { port: 5185, strictPort: true },
  preview: { port: 5185, strictPort: true },
  test: {
    root: resolve(ROOT, '..'),
    include: ['web/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    setupFiles: [resolve(ROOT, 'test-setup.ts')],
    restoreMocks: true,
    // Page tests drive a whole page by user events; shared build machines slow them down.
    testTimeout: 20_000,
  },
});
