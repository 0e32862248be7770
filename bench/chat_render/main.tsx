import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { DialogProvider } from '../../web/core/dialogs/DialogProvider';
import { ConversationList } from '../../web/chat/conversations/ConversationList';
import type { ConversationsState } from '../../web/chat/conversations/useConversations';
import { MessageList } from '../../web/chat/thread/MessageList';
import type { Channel, Message } from '../../web/chat/types';
import '../../web/core/base.css';
import '../../web/core/themes/palettes.css';
import '../../web/chat/chat.css';
import { conversations, messageAt, ME, thread } from './data';
import { threadState } from './threadState';

const ROUNDS = 15;
const stage = document.getElementById('stage')!;
const noop = () => undefined;

function listState(list: Channel[]): ConversationsState {
  return {
    conversations: list,
    archived: false,
    setArchived: noop,
    restoreGroup: () => Promise.resolve(),
    selectedId: list[0]?.id,
    selected: list[0],
    select: noop,
    selectIn: noop,
    clearUnread: noop,
    reloadConversations: () => Promise.resolve(),
    drawerOpen: false,
    setDrawerOpen: noop,
  };
}

/** Time of a synchronous render plus the layout it causes. */
function timed(render: () => void): number {
  const start = performance.now();
  flushSync(render);
  void stage.offsetHeight;
  return performance.now() - start;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

function fresh(): Root {
  stage.replaceChildren();
  return createRoot(stage);
}

function listRender(count: number): number {
  const state = listState(conversations(count));
  const samples: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const root = fresh();
    samples.push(
      timed(() =>
        root.render(<ConversationList state={state} myId={ME} onNew={noop} search={null} />),
      ),
    );
    root.unmount();
  }
  return median(samples);
}

function liveAppend(length: number): number {
  const base = thread(length);
  const last = Date.parse(base.at(-1)?.createdAt ?? new Date().toISOString());
  const samples: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const root = fresh();
    const draw = (messages: Message[]) =>
      root.render(
        <DialogProvider>
          <MessageList thread={threadState(messages)} myId={ME} readOnly={false} />
        </DialogProvider>,
      );
    flushSync(() => draw(base));
    const arrived = messageAt(length, last + 60_000);
    samples.push(timed(() => draw([...base, arrived])));
    root.unmount();
  }
  return median(samples);
}

// Warm the code paths once so the first measured round is not a cold start.
listRender(50);
liveAppend(10);

const results = {
  list1000: listRender(1000),
  list100: listRender(100),
  append50: liveAppend(50),
  append1000: liveAppend(1000),
  append1: liveAppend(1),
};
(window as unknown as { benchResults: typeof results }).benchResults = results;
