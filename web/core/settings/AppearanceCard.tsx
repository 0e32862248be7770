import { useTheme } from '../themes/themeContext';
import { THEMES, swatchColour } from '../themes/themes';

export function AppearanceCard() {
  const { theme, setTheme } = useTheme();
  return (
    <section className="settings-card" data-tour="settings-appearance">
      <h2>Appearance</h2>
      <p className="settings-line">Choose a theme. Your selection is saved across sessions.</p>
      <div className="settings-swatches" role="group" aria-label="Themes">
        {THEMES.map((choice) => (
          <button
            key={choice.id}
            type="button"
            className="settings-swatch"
            title={choice.label}
            aria-label={choice.label}
            aria-pressed={choice.id === theme.id}
            style={{ background: swatchColour(choice) }}
            onClick={() => setTheme(choice.id)}
          />
        ))}
      </div>
    </section>
  );
}
