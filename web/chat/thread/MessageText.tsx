import { splitLinks } from '../links';

/** The message text as plain text, with addresses made into links and nothing else. */
export function MessageText({ text }: { text: string }) {
  return (
    <p className="chat-text">
      {splitLinks(text).map((segment, index) =>
        segment.kind === 'link' ? (
          <a key={index} href={segment.text} target="_blank" rel="noopener noreferrer">
            {segment.text}
          </a>
        ) : (
          <span key={index}>{segment.text}</span>
        ),
      )}
    </p>
  );
}
