import { reportFailure } from '../../core/reportFailure';

export interface PanelSize {
  width: number;
  height: number;
}

/** Which edges a grip moves; the opposite edges stay where they are. */
export interface GripEdges {
  fromLeft: boolean;
  fromTop: boolean;
}

export type ResizePanel = (
  width: number,
  height: number,
  fromLeft: boolean,
  fromTop: boolean,
  done: boolean,
) => Promise<void>;

interface ResizeRequest {
  size: PanelSize;
  edges: GripEdges;
}

/**
 * Feeds a grip drag to the shell: at most one `resizePanel` call is under way, sizes that
 * arrive meanwhile collapse into the latest, and each drag that moved ends with exactly one
 * call with `done` set, sent after the call under way.
 */
export class ResizePump {
  private readonly resizePanel: ResizePanel;
  private busy = false;
  private edges: GripEdges | null = null;
  private last: PanelSize | null = null;
  private pending: ResizeRequest | null = null;
  // Kept apart from `pending` so that a new drag cannot swallow the end of the previous one.
  private pendingDone: ResizeRequest | null = null;

  constructor(resize: ResizePanel) {
    this.resizePanel = resize;
  }

  begin(edges: GripEdges): void {
    this.edges = edges;
    this.last = null;
    this.pending = null;
  }

  move(size: PanelSize): void {
    if (!this.edges) return;
    this.last = size;
    this.pending = { size, edges: this.edges };
    this.pump();
  }

  end(): void {
    const edges = this.edges;
    const last = this.last;
    this.edges = null;
    this.last = null;
    this.pending = null;
    if (!edges || !last) return;
    this.pendingDone = { size: last, edges };
    this.pump();
  }

  private pump(): void {
    if (this.busy) return;
    const done = this.pendingDone !== null;
    const request = this.pendingDone ?? this.pending;
    if (!request) return;
    if (done) this.pendingDone = null;
    else this.pending = null;

    this.busy = true;
    const { size, edges } = request;
    this.resizePanel(size.width, size.height, edges.fromLeft, edges.fromTop, done)
      // The shell limits the size itself; a refused step is superseded by the next one.
      .catch(reportFailure('Resizing the panel'))
      .finally(() => {
        this.busy = false;
        this.pump();
      });
  }
}
