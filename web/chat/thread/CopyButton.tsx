import { Check, Copy, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { copyToClipboard } from '../copyText';

const REST_AFTER_MS = 1500;

type CopyState = 'rest' | 'copied' | 'failed';

export function CopyButton({ text, subject = 'message' }: { text: string; subject?: string }) {
  const [state, setState] = useState<CopyState>('rest');

  useEffect(() => {
    if (state === 'rest') return;
    const timer = setTimeout(() => setState('rest'), REST_AFTER_MS);
    return () => clearTimeout(timer);
  }, [state]);

  const copy = async () => {
    setState((await copyToClipboard(text)) ? 'copied' : 'failed');
  };

  const label =
    state === 'copied' ? 'Copied' : state === 'failed' ? 'Couldn’t copy' : `Copy ${subject}`;
  return (
    <button
      type="button"
      className={`chat-meta-button copy-${state}`}
      title={label}
      aria-label={label}
      onClick={(event) => {
        event.stopPropagation();
        // Never rejects: a failed copy answers false and shows "Couldn’t copy".
        void copy();
      }}
    >
      {state === 'copied' ? (
        <Check size={14} aria-hidden />
      ) : state === 'failed' ? (
        <X size={14} aria-hidden />
      ) : (
        <Copy size={14} aria-hidden />
      )}
    </button>
  );
}
