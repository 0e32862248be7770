export type Placement = 'top' | 'bottom' | 'left' | 'right';

export interface TourStep {
  /** Matches the element whose `data-tour` attribute carries the step's marker. */
  selector: string;
  title: string;
  content: string;
  /** Where the card goes beside the target; below it when not given. */
  placement?: Placement;
}

export interface TourDefinition {
  id: string;
  steps: readonly TourStep[];
}
