import { GlobalWorkerOptions, getDocument, type PDFPageProxy } from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { createRoot } from 'react-dom/client';
import type { AttachmentDownloader } from '../../web/chat/attachments/useAttachmentDownloader';
import type { Attachment } from '../../web/chat/types';
import { DocumentViewer } from '../../web/chat/viewers/DocumentViewer';
import { chatPaths } from '../../web/chat/chatApi';
import '../../web/core/base.css';
import '../../web/core/themes/palettes.css';

GlobalWorkerOptions.workerSrc = workerUrl;

const ROUNDS = 25;
const stage = document.getElementById('stage')!;
const attachment: Attachment = {
  id: 'bench-pdf',
  fileName: 'fifty-pages.pdf',
  mimeType: 'application/pdf',
  sizeBytes: 0,
  fileUrl: '',
};
// The viewer asks the service for the preview; the bench serves the file at that path.
const PREVIEW_PATH = chatPaths.attachmentPreview(attachment.id);
const downloader = {
  progress: new Map(),
  download: () => Promise.resolve(),
} as unknown as AttachmentDownloader;

// Every page drawing, the viewer's and the bare page's alike, reports when it has finished.
let pageDrawn: (() => void) | null = null;
function nextPageDrawn(): Promise<number> {
  return new Promise((resolve) => {
    pageDrawn = () => resolve(performance.now());
  });
}
async function watchPageDrawings() {
  const document = await getDocument({ data: await fetchPdf() }).promise;
  const page = await document.getPage(1);
  const prototype = Object.getPrototypeOf(page) as PDFPageProxy;
  const render = Reflect.get(prototype, 'render');
  prototype.render = function (this: PDFPageProxy, ...args) {
    const task = render.apply(this, args);
    task.promise.then(
      () => pageDrawn?.(),
      () => undefined,
    );
    return task;
  };
  await document.destroy();
}

async function fetchPdf(): Promise<Uint8Array> {
  return new Uint8Array(await (await fetch(PREVIEW_PATH)).arrayBuffer());
}

/** The viewer opened on the document, up to its first page drawn; leaves its canvas size. */
async function viewerRound(): Promise<{ ms: number; canvas: { width: number; height: number } }> {
  const root = createRoot(stage);
  const drawn = nextPageDrawn();
  const start = performance.now();
  root.render(
    <DocumentViewer attachment={attachment} onClose={() => undefined} downloader={downloader} />,
  );
  const end = await drawn;
  const canvas = stage.querySelector('canvas')!;
  const size = { width: canvas.width, height: canvas.height };
  root.unmount();
  return { ms: end - start, canvas: size };
}

/** pdf.js alone: fetch, open, and draw page 1 on a canvas of the same pixel size. */
async function bareRound(size: { width: number; height: number }): Promise<number> {
  const drawn = nextPageDrawn();
  const start = performance.now();
  const document = await getDocument({ data: await fetchPdf() }).promise;
  const page = await document.getPage(1);
  const scale = size.width / page.getViewport({ scale: 1 }).width;
  const canvas = window.document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  stage.append(canvas);
  await page.render({ canvas, viewport: page.getViewport({ scale }) }).promise;
  const end = await drawn;
  canvas.remove();
  await document.destroy();
  return end - start;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

async function run() {
  await watchPageDrawings();
  const viewer: number[] = [];
  const bare: number[] = [];
  let firstViewer = 0;
  for (let round = 0; round < ROUNDS; round++) {
    const opened = await viewerRound();
    if (round === 0) firstViewer = opened.ms;
    viewer.push(opened.ms);
    bare.push(await bareRound(opened.canvas));
  }
  (window as unknown as { benchResults: Record<string, number> }).benchResults = {
    viewer: median(viewer),
    bare: median(bare),
    firstViewer,
  };
}

void run();
