import { Upload } from 'lucide-react';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { attachmentLimits } from '../attachments/attachmentLimits';
import { useDocumentFileDropZone } from '../attachments/fileDropZone';
import { LibraryDropDialog } from './LibraryDropDialog';
import { summarizeDrop, type DropSummary } from './dropSummary';
import { uploadToLibrary } from './libraryUploads';
import './library.css';

/**
 * Files dropped anywhere in the app outside a chat thread: after a confirmation they go into
 * the person's own Library. The thread takes its own drops before they get here.
 */
export function AppFileDrop({ role }: { role: string }) {
  const limits = attachmentLimits(role);
  const dialogs = useDialogs();
  const navigate = useNavigate();
  const [summary, setSummary] = useState<DropSummary | null>(null);
  const { dragging } = useDocumentFileDropZone(
    (files) => setSummary(summarizeDrop(files, limits)),
    summary === null,
  );

  const upload = async (files: File[]) => {
    setSummary(null);
    void navigate('/library');
    const errors = await uploadToLibrary(files, limits);
    if (errors.length > 0)
      await dialogs.alert({ title: "Some files weren't uploaded", message: errors.join('\n') });
  };

  return (
    <>
      {dragging && (
        <div className="app-drop-overlay" aria-hidden>
          <Upload size={32} />
          Drop to upload to your Library
        </div>
      )}
      {summary && (
        <LibraryDropDialog
          summary={summary}
          limits={limits}
          onCancel={() => setSummary(null)}
          onUpload={() => void upload(summary.passing)}
        />
      )}
    </>
  );
}
