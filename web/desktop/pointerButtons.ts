/** `PointerEvent.button` of the primary (usually left) button. */
export const PRIMARY_BUTTON = 0;
/** The primary button's bit in `PointerEvent.buttons`. */
export const PRIMARY_BUTTON_MASK = 1;
