import { describe, expect, it, vi } from 'vitest';
import { createFileDropZone, type FileDragEvent } from './fileDropZone';

function drag(types: string[], files: File[] = []) {
  const event = {
    dataTransfer: { types, files, dropEffect: 'none' } as unknown as DataTransfer,
    preventDefault: vi.fn(),
    stopPropagation: vi.fn(),
  } satisfies FileDragEvent;
  return event;
}

function zone(enabled = true) {
  const dragging: boolean[] = [];
  const dropped: File[][] = [];
  const handlers = createFileDropZone((flag) => dragging.push(flag));
  handlers.configure({ onFiles: (files) => dropped.push(files), enabled });
  return { handlers, dragging, dropped };
}

describe('file drop zone', () => {
  it('stays dragged over until the leaves catch up with the enters', () => {
    const { handlers, dragging } = zone();
    handlers.onDragEnter(drag(['Files']));
    handlers.onDragEnter(drag(['Files'])); // a child element
    handlers.onDragLeave(drag(['Files']));
    expect(dragging).toEqual([true, true]);
    handlers.onDragLeave(drag(['Files']));
    expect(dragging).toEqual([true, true, false]);
    // An extra leave does not push the count below zero for the next drag.
    handlers.onDragLeave(drag(['Files']));
    handlers.onDragEnter(drag(['Files']));
    handlers.onDragLeave(drag(['Files']));
    expect(dragging.at(-1)).toBe(false);
  });

  it('a drop hands over the files, ends the drag and resets the count', () => {
    const { handlers, dragging, dropped } = zone();
    const files = [new File(['a'], 'a.txt')];
    handlers.onDragEnter(drag(['Files']));
    handlers.onDragEnter(drag(['Files']));
    const over = drag(['Files']);
    handlers.onDragOver(over);
    expect(over.dataTransfer.dropEffect).toBe('copy');
    handlers.onDrop(drag(['Files'], files));
    expect(dropped).toEqual([files]);
    expect(dragging.at(-1)).toBe(false);
    handlers.onDragEnter(drag(['Files']));
    handlers.onDragLeave(drag(['Files']));
    expect(dragging.at(-1)).toBe(false);
    handlers.onDrop(drag(['Files'], []));
    expect(dropped).toHaveLength(1);
  });

  it('ignores drags without files entirely', () => {
    const { handlers, dragging } = zone();
    const text = drag(['text/plain']);
    handlers.onDragEnter(text);
    handlers.onDrop(text);
    expect(dragging).toEqual([]);
    expect(text.preventDefault).not.toHaveBeenCalled();
    expect(text.stopPropagation).not.toHaveBeenCalled();
  });

  it('keeps the browser from opening a file either way; only an enabled zone stops the event', () => {
    for (const enabled of [true, false]) {
      const { handlers, dragging, dropped } = zone(enabled);
      const event = drag(['Files'], [new File(['a'], 'a.txt')]);
      handlers.onDragEnter(event);
      handlers.onDrop(event);
      expect(event.preventDefault).toHaveBeenCalledTimes(2);
      expect(event.stopPropagation).toHaveBeenCalledTimes(enabled ? 2 : 0);
      expect(dropped).toHaveLength(enabled ? 1 : 0);
      expect(dragging.length > 0).toBe(enabled);
    }
  });
});
