import { Palette } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTheme } from '../themes/themeContext';
import { THEMES, swatchColour } from '../themes/themes';

export function ThemePopover() {
  const { theme, setTheme } = useTheme();
  const [open, setOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!area.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  return (
    <div className="theme-area" ref={area}>
      <button
        type="button"
        className="icon-button"
        aria-label="Theme"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <Palette size={18} aria-hidden />
      </button>
      {open && (
        <div className="theme-popover" role="group" aria-label="Themes">
          {THEMES.map((choice) => (
            <button
              key={choice.id}
              type="button"
              className="theme-swatch"
              title={choice.label}
              aria-label={choice.label}
              aria-pressed={choice.id === theme.id}
              style={{ background: swatchColour(choice) }}
              onClick={() => {
                setTheme(choice.id);
                setOpen(false);
              }}
            />
          ))}
        </div>
      )}
    </div>
  );
}
