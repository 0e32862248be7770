/**
 * Whether a step can be shown now: `missing` when no element carries its marker yet (the
 * page may still be loading it), `hidden` when the element is there but takes no room.
 */
export type StepStatus = 'shown' | 'hidden' | 'missing';

export interface TourState {
  active: boolean;
  /** The current step; meaningful only while active. */
  index: number;
}

const INACTIVE: TourState = { active: false, index: 0 };

/**
 * The steps of one tour as a state machine. It knows nothing of the page: whether a step
 * can be shown is asked of `statusOf`, and finishing (by the last "Next", by skipping or
 * because no step is left to show) tells the completion listeners once. A hidden step is
 * passed over at once; a missing one stays current until it appears or `giveUp` is called.
 */
export class TourRunner {
  private state: TourState = INACTIVE;
  private readonly listeners = new Set<() => void>();
  private readonly completionListeners = new Set<() => void>();

  constructor(
    private readonly stepCount: number,
    private readonly statusOf: (index: number) => StepStatus,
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
      if (this.statusOf(index) === 'shown') {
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

  /** The current step's target did not appear in time: move past it. */
  giveUp = (index: number): void => {
    const { active, index: current } = this.state;
    if (active && current === index && this.statusOf(index) !== 'shown') this.moveTo(index + 1);
  };

  private moveTo(from: number): void {
    let index = from;
    while (index < this.stepCount && this.statusOf(index) === 'hidden') index += 1;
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
