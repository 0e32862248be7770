import { describe, expect, it } from 'vitest';
import { loadPage } from './loadPage';

// The test page cannot leave; an address within it shows which load was started.
describe('loadPage', () => {
  it('starts only the first of several loads, until the page is restored from the cache', () => {
    loadPage('#first');
    loadPage('#second');
    expect(window.location.hash).toBe('#first');

    window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: false }));
    loadPage('#after-a-fresh-show');
    expect(window.location.hash).toBe('#first');

    window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    loadPage('#after-a-restore');
    expect(window.location.hash).toBe('#after-a-restore');
  });
});
