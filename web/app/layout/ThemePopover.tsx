import { Palette } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { ThemeSwatches } from '../../core/themes/ThemeSwatches';

export function ThemePopover() {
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
          <ThemeSwatches swatchClassName="theme-swatch" onChosen={() => setOpen(false)} />
        </div>
      )}
    </div>
  );
}
