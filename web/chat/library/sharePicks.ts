export const MAX_SHARE_PICKS = 20;
export const MAX_SHARE_MESSAGE = 4000;

/** Toggles a pick; picks keep their order, and a pick beyond the limit is ignored. */
export function togglePick(picks: readonly string[], id: string): string[] {
  if (picks.includes(id)) return picks.filter((pick) => pick !== id);
  return picks.length >= MAX_SHARE_PICKS ? [...picks] : [...picks, id];
}
