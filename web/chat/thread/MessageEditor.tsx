import { Check } from 'lucide-react';
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import { isTooLong, MESSAGE_TOO_LONG } from '../messageLength';
import type { Message } from '../types';
import { ChatError } from '../ChatError';

const MAX_HEIGHT_PX = 240;

export function MessageEditor({ message, onClose }: { message: Message; onClose: () => void }) {
  const dialogs = useDialogs();
  const original = message.body ?? '';
  const [text, setText] = useState(original);
  const [saving, setSaving] = useState(false);
  const area = useRef<HTMLTextAreaElement>(null);
  const editor = useRef<HTMLDivElement>(null);
  const blank = text.trim() === '';
  const tooLong = isTooLong(text);

  // Grows with the text up to a limit, then scrolls; its buttons stay in view as it grows
  // (the newest message's editor would otherwise open below the thread's fold).
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, MAX_HEIGHT_PX)}px`;
    editor.current?.scrollIntoView?.({ block: 'nearest' });
  }, [text, tooLong]);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    element.focus({ preventScroll: true });
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);

  const save = async () => {
    if (blank || tooLong || saving) return;
    if (text.trim() === original.trim()) {
      onClose();
      return;
    }
    setSaving(true);
    try {
      await chatApi.messages.edit(message.id, text);
      onClose();
    } catch (failure) {
      void dialogs.alert({
        title: 'Message not saved',
        message: failureText(failure, 'Please try again.'),
      });
    } finally {
      setSaving(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    } else if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void save();
    }
  };

  return (
    <div ref={editor} className="chat-editor">
      <textarea
        spellCheck
        ref={area}
        rows={1}
        value={text}
        aria-label="Edit message text"
        aria-invalid={tooLong}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <ChatError message={tooLong ? MESSAGE_TOO_LONG : null} />
      <p className="chat-hint">Enter to save · Shift+Enter for a new line · Esc to cancel</p>
      <div className="chat-editor-buttons">
        <button type="button" className="chat-secondary" disabled={saving} onClick={onClose}>
          Cancel
        </button>
        <button
          type="button"
          className="chat-primary"
          disabled={saving || blank || tooLong}
          onClick={() => void save()}
        >
          {saving ? <Spinner label="Saving" /> : <Check size={14} aria-hidden />}
          Save
        </button>
      </div>
    </div>
  );
}
