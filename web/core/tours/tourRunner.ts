export interface TourState {
  active: boolean;
  /** The current step; meaningful only while active. */
  index: number;
}

const INACTIVE: TourState = { active: false, index: 0 };

/**
 * The steps of one tour as a state machine. It knows nothing of the page: whether a step
 * can be shown is asked of `isVisible`, and finishing (by the last "Next", by skipping or
 * because no step is left to show) tells the completion listeners once.
 */
export class TourRunner {
  private state: TourState = INACTIVE;
  private readonly listeners = new Set<() => void>();
  private readonly completionListeners = new Set<() => void>();

  constructor(
    private readonly stepCount: number,
    private readonly isVisible: (index: number) => boolean,
  ) {}

  getState = (): TourState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  onComplete = (listener: () => void): (() => void) => {
    this.completionListeners.add(listener);
    return () => this.completionListeners.delete(listener);
  };

  start = (): void => {
    this.moveTo(0);
  };

  next = (): void => {
    if (this.state.active) this.moveTo(this.state.index + 1);
  };

  /** Back to the nearest earlier step that can be shown; stays when there is none. */
  previous = (): void => {
    if (!this.state.active) return;
    for (let index = this.state.index - 1; index >= 0; index -= 1) {
      if (this.isVisible(index)) {
        this.set({ active: true, index });
        return;
      }
    }
  };

  /** Skipping counts as completing. */
  skip = (): void => {
    if (this.state.active) this.finish();
  };

  /** Tests the current step again (the page changed size): a vanished target moves on. */
  recheck = (): void => {
    if (this.state.active) this.moveTo(this.state.index);
  };

  private moveTo(from: number): void {
    let index = from;
    while (index < this.stepCount && !this.isVisible(index)) index += 1;
    if (index >= this.stepCount) this.finish();
    else this.set({ active: true, index });
  }

  private finish(): void {
    this.set(INACTIVE);
    for (const listener of this.completionListeners) listener();
  }

  private set(next: TourState): void {
    if (next.active === this.state.active && next.index === this.state.index) return;
    this.state = next;
    for (const listener of this.listeners) listener();
  }
}
