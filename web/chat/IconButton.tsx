import type { LucideIcon } from 'lucide-react';

interface Props {
  /** Title and accessible name. */
  label: string;
  icon: LucideIcon;
  onClick: () => void;
  disabled?: boolean;
  className?: string;
  size?: number;
}

export function IconButton({ label, icon: Icon, onClick, disabled, className, size = 18 }: Props) {
  return (
    <button
      type="button"
      className={className ? `chat-icon-button ${className}` : 'chat-icon-button'}
      title={label}
      aria-label={label}
      disabled={disabled}
      onClick={onClick}
    >
      <Icon size={size} aria-hidden />
    </button>
  );
}
