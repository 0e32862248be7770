/** The median of a sample and the middle half around it. */
export interface Quartiles {
  p25: number;
  median: number;
  p75: number;
}

/** Quartiles by linear interpolation between the sorted values; the sample must not be empty. */
export function quartiles(values: readonly number[]): Quartiles {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (fraction: number) => {
    const position = fraction * (sorted.length - 1);
    const below = Math.floor(position);
    const above = Math.min(below + 1, sorted.length - 1);
    return sorted[below]! + (sorted[above]! - sorted[below]!) * (position - below);
  };
  return { p25: at(0.25), median: at(0.5), p75: at(0.75) };
}

/** "median (p25–p75)" with one decimal. */
export function formatQuartiles({ p25, median, p75 }: Quartiles, unit = ''): string {
  return `${median.toFixed(1)}${unit} (${p25.toFixed(1)}–${p75.toFixed(1)})`;
}
