import { act, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { HeldWhileHidden } from './HeldWhileHidden';

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  act(() => {
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

afterEach(() => setVisibility('visible'));

/** A parent whose count changes from outside, drawing it through a held child. */
function renderCounter() {
  let setCount!: (count: number) => void;
  const drawn: number[] = [];
  function Shown({ count }: { count: number }) {
    drawn.push(count);
    return <p>count {count}</p>;
  }
  function Parent() {
    const [count, set] = useState(0);
    setCount = set;
    return (
      <HeldWhileHidden>
        <Shown count={count} />
      </HeldWhileHidden>
    );
  }
  render(<Parent />);
  return { setCount: (count: number) => act(() => setCount(count)), drawn };
}

describe('HeldWhileHidden', () => {
  it('draws nothing while hidden and only the latest change once shown', () => {
    const { setCount, drawn } = renderCounter();
    setCount(1);
    setVisibility('hidden');
    setCount(2);
    setCount(3);
    expect(screen.getByText('count 1')).toBeInTheDocument();
    setVisibility('visible');
    expect(screen.getByText('count 3')).toBeInTheDocument();
    expect(drawn).toEqual([0, 1, 3]);
  });

  it('a page loaded hidden draws once, then waits until shown', () => {
    setVisibility('hidden');
    const { setCount, drawn } = renderCounter();
    setCount(1);
    expect(screen.getByText('count 0')).toBeInTheDocument();
    // Showing a page with nothing new draws nothing again.
    setVisibility('visible');
    setVisibility('hidden');
    setVisibility('visible');
    expect(drawn).toEqual([0, 1]);
  });
});
