import { createContext, useContext } from 'react';
import type { Attachment } from '../types';

/** What the thread's attachments can do: open a picture or a document, or download. */
export interface ThreadFiles {
  viewImage(attachmentId: string): void;
  openDocument(attachment: Attachment): void;
  download(attachment: Attachment): void;
  /** Fraction done of each running download, by attachment id. */
  progress: ReadonlyMap<string, number>;
}

export const ThreadFilesContext = createContext<ThreadFiles | null>(null);

export function useThreadFiles(): ThreadFiles {
  const files = useContext(ThreadFilesContext);
  if (files === null) throw new Error('useThreadFiles needs a ThreadFilesContext above it');
  return files;
}
