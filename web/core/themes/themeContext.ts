import { createContext, useContext } from 'react';
import type { Theme } from './themes';

export interface ThemeState {
  theme: Theme;
  setTheme: (id: string) => void;
}

export const ThemeContext = createContext<ThemeState | null>(null);

export function useTheme(): ThemeState {
  const state = useContext(ThemeContext);
  if (state === null) throw new Error('useTheme needs a ThemeProvider above it');
  return state;
}
