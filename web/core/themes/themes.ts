export interface Theme {
  id: string;
  label: string;
  /** The accent colour, also the swatch unless one is given. */
  dot: string;
  swatch?: string;
  dark: boolean;
}

/** In the order every swatch row shows them. */
export const THEMES: readonly Theme[] = [
  { id: 'pearl-glass', label: 'Pearl Glass', dot: '#8b5cf6', dark: false },
  { id: 'sapphire-glass', label: 'Sapphire Glass', dot: '#3b82f6', dark: false },
  { id: 'rose-quartz', label: 'Rose Quartz', dot: '#e11d48', dark: false },
  { id: 'ocean-mist', label: 'Ocean Mist', dot: '#0284c7', dark: false },
  { id: 'golden-hour', label: 'Golden Hour', dot: '#d97706', dark: false },
  { id: 'iron-man', label: 'Iron Man', dot: '#9b0000', dark: true },
  { id: 'sage-comfort', label: 'Sage Comfort', dot: '#6b8f71', dark: false },
  { id: 'monokai', label: 'Monokai', dot: '#a6e22e', dark: true },
  { id: 'vscode-dark', label: 'VS Code Dark', dot: '#0078d4', swatch: '#094771', dark: true },
];

export const DEFAULT_THEME_ID = 'sapphire-glass';
export const THEME_STORAGE_KEY = 'orvane-v3-theme-v2';

export function themeById(id: string | null): Theme | undefined {
  return THEMES.find((theme) => theme.id === id);
}

/** The stored choice when it names a theme of the list, otherwise the default. */
export function storedTheme(): Theme {
  return themeById(localStorage.getItem(THEME_STORAGE_KEY)) ?? themeById(DEFAULT_THEME_ID)!;
}

export function applyTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme.id;
  document.documentElement.dataset.themeMode = theme.dark ? 'dark' : 'light';
}

export function swatchColour(theme: Theme): string {
  return theme.swatch ?? theme.dot;
}
