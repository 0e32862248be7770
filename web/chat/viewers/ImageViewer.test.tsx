import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { ImageViewer, type ViewerImage } from './ImageViewer';

const photos: ViewerImage[] = ['one', 'two', 'three'].map((name) => ({
  id: name,
  src: `/${name}.png`,
  alt: `${name}.png`,
  caption: `Ana · ${name}`,
}));

function Harness({ images = photos, start = 0 }: { images?: ViewerImage[]; start?: number }) {
  const [index, setIndex] = useState<number | undefined>(start);
  return (
    <>
      <button type="button" onClick={() => setIndex(start)}>
        Open
      </button>
      <ImageViewer
        images={images}
        index={index}
        onIndexChange={setIndex}
        onClose={() => setIndex(undefined)}
      />
    </>
  );
}

const viewer = () => screen.queryByRole('dialog');
// The viewer fades out before it leaves the page.
const closed = () => waitFor(() => expect(viewer()).toBeNull());

describe('image viewer', () => {
  it('moves with the arrow keys without wrapping round', async () => {
    render(<Harness />);
    expect(viewer()).toHaveAccessibleName('Photo 1 of 3');
    expect(screen.queryByRole('button', { name: 'Previous photo' })).toBeNull();
    await userEvent.keyboard('{ArrowLeft}');
    expect(viewer()).toHaveAccessibleName('Photo 1 of 3');
    await userEvent.keyboard('{ArrowRight}{ArrowRight}{ArrowRight}');
    expect(viewer()).toHaveAccessibleName('Photo 3 of 3');
    expect(screen.queryByRole('button', { name: 'Next photo' })).toBeNull();
    expect(screen.getByText('3 / 3')).toBeInTheDocument();
    expect(screen.getByText('Ana · three')).toBeInTheDocument();
  });

  it('zooms with the keys up to the limit and back', async () => {
    render(<Harness />);
    const zoomOut = screen.getByRole('button', { name: 'Zoom out' });
    const zoomIn = screen.getByRole('button', { name: 'Zoom in' });
    expect(zoomOut).toBeDisabled();
    await userEvent.keyboard('++++');
    expect(zoomIn).toBeDisabled();
    await userEvent.keyboard('----');
    expect(zoomOut).toBeDisabled();
  });

  it('a single picture shows no counter', () => {
    render(<Harness images={photos.slice(0, 1)} />);
    expect(viewer()).toHaveAccessibleName('Photo 1 of 1');
    expect(screen.queryByText('1 / 1')).toBeNull();
  });

  it('takes the focus to its close button and gives it back on Escape', async () => {
    render(<Harness start={1} />);
    const opener = screen.getByRole('button', { name: 'Open' });
    expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus();
    await userEvent.keyboard('{Escape}');
    await closed();
    opener.focus();
    await userEvent.click(opener);
    expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus();
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    await closed();
    expect(opener).toHaveFocus();
  });

  it('a still click on the stage closes it; a drag that ends on the stage does not', async () => {
    render(<Harness />);
    const stage = document.querySelector('.viewer-stage')!;
    // jsdom has no PointerEvent; a mouse event of that type carries the position.
    const pressAt = (x: number, y: number) =>
      fireEvent(stage, new MouseEvent('pointerdown', { bubbles: true, clientX: x, clientY: y }));
    pressAt(100, 100);
    fireEvent.click(stage, { clientX: 140, clientY: 100 });
    expect(viewer()).not.toBeNull();
    pressAt(100, 100);
    fireEvent.click(stage, { clientX: 102, clientY: 101 });
    await closed();
  });

  it('says so when a picture cannot be loaded', () => {
    render(<Harness />);
    fireEvent.error(screen.getByRole('img', { name: 'one.png' }));
    expect(screen.getByText('Couldn’t load this photo')).toBeInTheDocument();
  });
});
