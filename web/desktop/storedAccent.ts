export const THEME_STORAGE_KEY = 'orvane-v3-theme-v2';

const DEFAULT_ACCENT = '#3b82f6';

const ACCENT_BY_THEME: Readonly<Record<string, string>> = {
  'pearl-glass': '#8b5cf6',
  'sapphire-glass': '#3b82f6',
  'rose-quartz': '#e11d48',
  'ocean-mist': '#0284c7',
  'golden-hour': '#d97706',
  'iron-man': '#9b0000',
  'sage-comfort': '#6b8f71',
  monokai: '#a6e22e',
  'vscode-dark': '#0078d4',
};

/** The accent dot of the theme the main window stored, or the default theme's blue. */
export function storedAccent(): string {
  const id = localStorage.getItem(THEME_STORAGE_KEY);
  return (
    (id !== null && Object.hasOwn(ACCENT_BY_THEME, id) && ACCENT_BY_THEME[id]) || DEFAULT_ACCENT
  );
}
