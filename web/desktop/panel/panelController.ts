import type { CardVariant } from './cardVariants';
import { reportFailure } from '../../core/reportFailure';

export interface PanelShell {
  hidePanel: () => Promise<void>;
  dockBubble: () => Promise<void>;
  setPanelExpanded: (expanded: boolean) => Promise<void>;
  setPanelOpen: (open: boolean) => void;
}

export interface PanelView {
  /** Plays a card variant to its end. */
  play: (variant: CardVariant) => Promise<void>;
  /** Shows a card variant at once. */
  jump: (variant: CardVariant) => void;
  setOpen: (open: boolean) => void;
  setExpanded: (expanded: boolean) => void;
  /** Runs once the card has been drawn at least once. */
  afterFirstFrame: (run: () => void) => void;
}

/**
 * Opening, closing and the compact/expanded switch of the panel card. Each open starts a new
 * generation, so steps of an earlier close or switch that finish late change nothing.
 */
export class PanelController {
  private readonly shell: PanelShell;
  private readonly view: PanelView;
  private generation = 0;
  private closing = false;
  private switching = false;
  private expanded = false;

  constructor(shell: PanelShell, view: PanelView) {
    this.shell = shell;
    this.view = view;
  }

  open(): void {
    this.generation += 1;
    this.closing = false;
    this.shell.setPanelOpen(true);
    this.view.setOpen(true);
    this.view.jump('closed');
    void this.view.play('open');
    this.view.afterFirstFrame(() => {
      this.shell.dockBubble().catch(reportFailure('Docking the bubble'));
    });
  }

  async close(): Promise<void> {
    if (this.closing) return;
    this.closing = true;
    const generation = this.generation;
    this.view.setOpen(false);
    await this.view.play('closed');
    if (generation !== this.generation) return;
    this.shell.setPanelOpen(false);
    await this.shell.hidePanel().catch(reportFailure('Hiding the panel'));
  }

  async toggleExpanded(): Promise<void> {
    if (this.switching || this.closing) return;
    this.switching = true;
    const generation = this.generation;
    const target = !this.expanded;
    try {
      await this.view.play('resizing');
      if (!this.current(generation)) return;
      const switched = await this.shell.setPanelExpanded(target).then(
        () => true,
        (error: unknown) => {
          reportFailure('Switching the panel size')(error);
          return false;
        },
      );
      if (!this.current(generation)) return;
      if (switched) {
        this.expanded = target;
        this.view.setExpanded(target);
      }
      await this.view.play('open');
    } finally {
      this.switching = false;
    }
  }

  private current(generation: number): boolean {
    return generation === this.generation && !this.closing;
  }
}
