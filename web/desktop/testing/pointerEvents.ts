// jsdom has no PointerEvent and no pointer capture; the page code relies on both.
class FakePointerEvent extends MouseEvent {
  readonly pointerId: number;
  readonly pointerType: string;

  constructor(type: string, init: PointerEventInit = {}) {
    super(type, init);
    this.pointerId = init.pointerId ?? 1;
    this.pointerType = init.pointerType ?? 'mouse';
  }
}

export function installPointerEvents(): void {
  if (!('PointerEvent' in window)) {
    Object.defineProperty(window, 'PointerEvent', { value: FakePointerEvent, configurable: true });
  }
  const element = HTMLElement.prototype as Partial<HTMLElement>;
  element.setPointerCapture ??= () => undefined;
  element.releasePointerCapture ??= () => undefined;
  element.hasPointerCapture ??= () => false;
}
