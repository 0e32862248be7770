/** One step of a drag of files from another program, as the shell reports it. */
export type FileDragStep =
  | { phase: 'over'; x: number; y: number }
  | { phase: 'leave' }
  | { phase: 'drop'; x: number; y: number; files: DroppedFilePayload[] };

export interface DroppedFilePayload {
  name: string;
  type: string;
  /** The file's bytes, base64. */
  data: string;
}

function isFileDragStep(payload: unknown): payload is FileDragStep {
  if (typeof payload !== 'object' || payload === null) return false;
  const { phase, x, y, files } = payload as Record<string, unknown>;
  if (phase === 'leave') return true;
  if (!Number.isFinite(x) || !Number.isFinite(y)) return false;
  return phase === 'over' || (phase === 'drop' && Array.isArray(files));
}

/** The page's File of a file the shell read. */
export function fileOf(payload: DroppedFilePayload): File {
  const binary = atob(payload.data);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return new File([bytes], payload.name, { type: payload.type });
}

export function transferOf(files: File[]): DataTransfer {
  const transfer = new DataTransfer();
  for (const file of files) transfer.items.add(file);
  return transfer;
}

/**
 * Replays the shell's reports of a file drag from another program as the page's own drag
 * events, on the element under the pointer, so the page's drop zones treat it exactly as a
 * drag that started inside the page. While the files are not dropped yet their bytes are
 * unknown: the drag carries one empty stand-in so that it reads as a file drag.
 */
export function createNativeFileDrops(doc: Document): (payload: unknown) => void {
  let over: Element | null = null;
  const dispatch = (target: Element, type: string, transfer: DataTransfer, x = 0, y = 0) =>
    target.dispatchEvent(
      new DragEvent(type, {
        bubbles: true,
        cancelable: true,
        composed: true,
        dataTransfer: transfer,
        clientX: x,
        clientY: y,
      }),
    );
  const standIn = () => transferOf([new File([], '')]);
  return (payload) => {
    if (!isFileDragStep(payload)) return;
    if (payload.phase === 'leave') {
      if (over) dispatch(over, 'dragleave', standIn());
      over = null;
      return;
    }
    const target = doc.elementFromPoint(payload.x, payload.y) ?? doc.documentElement;
    if (payload.phase === 'over') {
      if (target !== over) {
        dispatch(target, 'dragenter', standIn(), payload.x, payload.y);
        if (over) dispatch(over, 'dragleave', standIn(), payload.x, payload.y);
        over = target;
      }
      dispatch(target, 'dragover', standIn(), payload.x, payload.y);
      return;
    }
    over = null;
    dispatch(target, 'drop', transferOf(payload.files.map(fileOf)), payload.x, payload.y);
  };
}
