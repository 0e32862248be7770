import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { DialogProvider } from '../../web/core/dialogs/DialogProvider';
import { MessageList } from '../../web/chat/thread/MessageList';
import '../../web/core/base.css';
import '../../web/core/themes/palettes.css';
import '../../web/chat/chat.css';
import { ME, thread } from '../chat_render/data';
import { threadState } from '../chat_render/threadState';

const ROUNDS = 9;
const STEPS = 40;
const STEP_PX = 70;
const stage = document.getElementById('stage')!;

const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

let root: Root | undefined;

/** Draws a thread of `count` messages at its end, as a conversation opens. */
async function mount(count: number): Promise<HTMLElement> {
  root?.unmount();
  stage.replaceChildren();
  root = createRoot(stage);
  const messages = thread(count);
  const shown = root;
  flushSync(() =>
    shown.render(
      <DialogProvider>
        <MessageList thread={threadState(messages)} myId={ME} readOnly={false} />
      </DialogProvider>,
    ),
  );
  for (let settle = 0; settle < 4; settle++) await frame();
  return stage.querySelector<HTMLElement>('.chat-messages')!;
}

/**
 * One round: the reader scrolls up from the end, a step a frame. A step's time is its scroll
 * event, the render and commit it causes and the layout after it; the frame between steps lets
 * the newly drawn rows be measured, as they are while a person scrolls.
 */
async function scrollRound(count: number): Promise<number> {
  const scroller = await mount(count);
  const samples: number[] = [];
  for (let step = 0; step < STEPS; step++) {
    const start = performance.now();
    flushSync(() => {
      scroller.scrollTop -= STEP_PX;
      scroller.dispatchEvent(new Event('scroll'));
    });
    void scroller.offsetHeight;
    samples.push(performance.now() - start);
    await frame();
  }
  return median(samples);
}

async function run() {
  await scrollRound(50);
  const small: number[] = [];
  const large: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    // Alternating which goes first keeps a warming or busy machine from favouring one.
    if (round % 2 === 0) {
      small.push(await scrollRound(50));
      large.push(await scrollRound(10_000));
    } else {
      large.push(await scrollRound(10_000));
      small.push(await scrollRound(50));
    }
  }
  const results = { scroll50: median(small), scroll10000: median(large) };
  Object.assign(window, {
    benchMount: async (count: number) => {
      const scroller = await mount(count);
      return scroller.querySelectorAll('.chat-thread-row').length;
    },
    benchResults: results,
  });
}

void run();
