import { Pencil, Trash2 } from 'lucide-react';
import { memo, type MouseEvent } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Avatar } from '../../core/ui/Avatar';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import { copyTextOf } from '../copyText';
import type { ThreadRow } from '../threadLayout';
import { timeLabel } from '../timeLabels';
import { AttachmentView } from './AttachmentView';
import { CopyButton } from './CopyButton';
import { MessageEditor } from './MessageEditor';
import { MessageText } from './MessageText';

interface Props extends Omit<ThreadRow, 'startsBlock'> {
  own: boolean;
  /** Own messages of a conversation still open to messages can be edited. */
  editable: boolean;
  /** Own messages can be deleted, in an archived group too. */
  deletable: boolean;
  editing: boolean;
  selecting: boolean;
  picked: boolean;
  /** Stable callbacks, so a new message re-renders only the rows it changes. */
  onEdit: (id: string | undefined) => void;
  onTogglePick: (id: string) => void;
}

export const MessageRow = memo(function MessageRow({
  message,
  firstOfRun,
  lastOfRun,
  own,
  editable,
  deletable,
  editing,
  selecting,
  picked,
  onEdit,
  onTogglePick,
}: Props) {
  const dialogs = useDialogs();
  const copyText = copyTextOf(message);
  const pickable = selecting && own;

  const remove = async () => {
    const confirmed = await dialogs.confirm({
      title: 'Delete this message?',
      message: 'It will be removed for everyone in this chat.',
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await chatApi.messages.remove(message.id);
    } catch (failure) {
      void dialogs.alert({
        title: "Couldn't delete the message",
        message: failureText(failure, 'Please try again.'),
      });
    }
  };

  // In selection mode a click anywhere on a message toggles it (if it is one's own) and does
  // nothing else: stopped on its way down, it never reaches an attachment's own action.
  const onRowClick = (event: MouseEvent) => {
    if (!selecting) return;
    event.preventDefault();
    event.stopPropagation();
    if (pickable) onTogglePick(message.id);
  };

  const classes = ['chat-message', own ? 'own' : 'other'];
  if (!firstOfRun) classes.push('continues');
  if (pickable) classes.push('pickable');

  return (
    <div className={classes.join(' ')} onClickCapture={onRowClick}>
      {pickable && (
        <input
          type="checkbox"
          className="chat-pick"
          aria-label="Select message"
          checked={picked}
          readOnly
        />
      )}
      {!own && (
        <div className="chat-avatar-column" title={lastOfRun ? message.author.fullName : undefined}>
          {lastOfRun && (
            <Avatar name={message.author.fullName} url={message.author.avatarUrl} size={28} />
          )}
        </div>
      )}
      <div className="chat-message-body">
        {!own && firstOfRun && <div className="chat-author">{message.author.fullName}</div>}
        <div className="chat-bubble">
          {editing ? (
            <MessageEditor message={message} onClose={() => onEdit(undefined)} />
          ) : (
            <>
              {message.body != null && message.body !== '' && <MessageText text={message.body} />}
              {message.attachments.map((attachment) => (
                <AttachmentView key={attachment.id} attachment={attachment} />
              ))}
            </>
          )}
          <div className="chat-meta">
            <span>
              {timeLabel(new Date(message.createdAt))}
              {message.editedAt != null && ' · edited'}
            </span>
            {!editing && !selecting && (
              <span className="chat-actions">
                {copyText !== '' && <CopyButton text={copyText} />}
                {editable && (
                  <button
                    type="button"
                    className="chat-meta-button"
                    title="Edit message"
                    aria-label="Edit message"
                    onClick={() => onEdit(message.id)}
                  >
                    <Pencil size={14} aria-hidden />
                  </button>
                )}
                {deletable && (
                  <button
                    type="button"
                    className="chat-meta-button"
                    title="Delete message"
                    aria-label="Delete message"
                    onClick={() => void remove()}
                  >
                    <Trash2 size={14} aria-hidden />
                  </button>
                )}
              </span>
            )}
          </div>
        </div>
      </div>
    </div>
  );
});
