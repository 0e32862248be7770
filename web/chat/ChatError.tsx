/** A refusal or failure the person should read, announced as it appears; nothing when empty. */
export function ChatError({ message }: { message: string | null }) {
  if (!message) return null;
  return (
    <p className="chat-error" role="alert">
      {message}
    </p>
  );
}
