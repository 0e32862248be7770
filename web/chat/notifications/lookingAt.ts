import { isPanelOpen } from '../../desktop/bridge';
import { currentConversation } from '../currentConversation';

/** Whether the person can see that conversation right now. */
export function isLookingAt(channelId: string): boolean {
  return (
    document.visibilityState === 'visible' &&
    document.hasFocus() &&
    isPanelOpen() &&
    currentConversation() === channelId
  );
}
