import { describe, expect, it, vi } from 'vitest';
import type { CardVariant } from './cardVariants';
import { PanelController } from './panelController';

/** A card whose animations end only when the test says so. */
function setup(options: { setPanelExpanded?: () => Promise<void> } = {}) {
  const finishers: Array<() => void> = [];
  const played: CardVariant[] = [];
  const shell = {
    hidePanel: vi.fn(async () => undefined),
    dockBubble: vi.fn(async () => undefined),
    setPanelExpanded: vi.fn(options.setPanelExpanded ?? (async () => undefined)),
    setPanelOpen: vi.fn(),
  };
  const view = {
    play: vi.fn(
      (variant: CardVariant) =>
        new Promise<void>((resolve) => {
          played.push(variant);
          finishers.push(resolve);
        }),
    ),
    jump: vi.fn(),
    setOpen: vi.fn(),
    setExpanded: vi.fn(),
    afterFirstFrame: vi.fn((run: () => void) => run()),
  };
  const finishAnimations = async () => {
    finishers.splice(0).forEach((finish) => finish());
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { controller: new PanelController(shell, view), shell, view, played, finishAnimations };
}

describe('PanelController', () => {
  it('opens with the flag set, the card jumped closed then opening, and the bubble docked', () => {
    const { controller, shell, view, played } = setup();
    controller.open();
    expect(shell.setPanelOpen).toHaveBeenCalledWith(true);
    expect(view.setOpen).toHaveBeenCalledWith(true);
    expect(view.jump).toHaveBeenCalledWith('closed');
    expect(played).toEqual(['open']);
    expect(shell.dockBubble).toHaveBeenCalledTimes(1);
  });

  it('runs one closing animation and one hidePanel for repeated closes', async () => {
    const { controller, shell, played, finishAnimations } = setup();
    controller.open();
    await finishAnimations();
    void controller.close();
    void controller.close();
    expect(shell.setPanelOpen).not.toHaveBeenCalledWith(false);
    await finishAnimations();
    void controller.close();
    await finishAnimations();
    expect(played).toEqual(['open', 'closed']);
    expect(shell.setPanelOpen).toHaveBeenLastCalledWith(false);
    expect(shell.hidePanel).toHaveBeenCalledTimes(1);
  });

  it('closes again after the next open', async () => {
    const { controller, shell, finishAnimations } = setup();
    for (let round = 0; round < 2; round += 1) {
      controller.open();
      void controller.close();
      await finishAnimations();
    }
    expect(shell.hidePanel).toHaveBeenCalledTimes(2);
  });

  it('does not hide a panel that opened again while it was closing', async () => {
    const { controller, shell, finishAnimations } = setup();
    controller.open();
    void controller.close();
    controller.open();
    await finishAnimations();
    expect(shell.hidePanel).not.toHaveBeenCalled();
    expect(shell.setPanelOpen).toHaveBeenLastCalledWith(true);
  });

  it('fades out, switches the size, then fades in at the new size', async () => {
    const { controller, shell, view, played, finishAnimations } = setup();
    controller.open();
    await finishAnimations();
    const switching = controller.toggleExpanded();
    expect(played.at(-1)).toBe('resizing');
    expect(shell.setPanelExpanded).not.toHaveBeenCalled();
    await finishAnimations();
    expect(shell.setPanelExpanded).toHaveBeenLastCalledWith(true);
    expect(view.setExpanded).toHaveBeenLastCalledWith(true);
    expect(played.at(-1)).toBe('open');
    await finishAnimations();
    await switching;

    void controller.toggleExpanded();
    await finishAnimations();
    expect(shell.setPanelExpanded).toHaveBeenLastCalledWith(false);
  });

  it('keeps the size it has when the shell refuses the switch', async () => {
    const refused = async () => {
      throw new Error("window 'bubble' not found");
    };
    const { controller, view, played, finishAnimations } = setup({ setPanelExpanded: refused });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    controller.open();
    await finishAnimations();
    void controller.toggleExpanded();
    await finishAnimations();
    expect(view.setExpanded).not.toHaveBeenCalled();
    expect(played.at(-1)).toBe('open');
  });

  it('does not bring the card back when the panel closes during a size switch', async () => {
    const { controller, shell, played, finishAnimations } = setup();
    controller.open();
    await finishAnimations();
    void controller.toggleExpanded();
    void controller.close();
    await finishAnimations();
    await finishAnimations();
    expect(shell.setPanelExpanded).not.toHaveBeenCalled();
    expect(played).toEqual(['open', 'resizing', 'closed']);
    expect(shell.hidePanel).toHaveBeenCalledTimes(1);
  });
});
