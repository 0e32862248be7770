import { useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { ThemeContext, type ThemeState } from './themeContext';
import { THEME_STORAGE_KEY, applyTheme, storedTheme, themeById } from './themes';
import './palettes.css';

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setCurrent] = useState(storedTheme);

  useLayoutEffect(() => applyTheme(theme), [theme]);

  const setTheme = useCallback((id: string) => {
    const chosen = themeById(id);
    if (chosen === undefined) return;
    localStorage.setItem(THEME_STORAGE_KEY, chosen.id);
    setCurrent(chosen);
  }, []);

  const state = useMemo<ThemeState>(() => ({ theme, setTheme }), [theme, setTheme]);
  return <ThemeContext.Provider value={state}>{children}</ThemeContext.Provider>;
}
