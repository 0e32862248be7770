import { useTheme } from './themeContext';
import { THEMES, swatchColour } from './themes';

interface Props {
  /** The look of each swatch (the pop-over's and the Settings card's differ in size). */
  swatchClassName: string;
  onChosen?: () => void;
}

/** One round swatch per theme, in list order; choosing one sets the theme. */
export function ThemeSwatches({ swatchClassName, onChosen }: Props) {
  const { theme, setTheme } = useTheme();
  return THEMES.map((choice) => (
    <button
      key={choice.id}
      type="button"
      className={swatchClassName}
      title={choice.label}
      aria-label={choice.label}
      aria-pressed={choice.id === theme.id}
      style={{ background: swatchColour(choice) }}
      onClick={() => {
        setTheme(choice.id);
        onChosen?.();
      }}
    />
  ));
}
