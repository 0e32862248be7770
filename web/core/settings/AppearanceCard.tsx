import { ThemeSwatches } from '../themes/ThemeSwatches';

export function AppearanceCard() {
  return (
    <section className="settings-card" data-tour="settings-appearance">
      <h2>Appearance</h2>
      <p className="settings-line">Choose a theme. Your selection is saved across sessions.</p>
      <div className="settings-swatches" role="group" aria-label="Themes">
        <ThemeSwatches swatchClassName="settings-swatch" />
      </div>
    </section>
  );
}
