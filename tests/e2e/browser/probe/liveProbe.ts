// Records every live event the page's connection hands to its subscribers.
import { subscribeLive, type LiveEvent } from '../../../../web/core/live/liveConnection';

declare global {
  interface Window {
    liveEvents: LiveEvent[];
  }
}

window.liveEvents = [];
subscribeLive((event) => window.liveEvents.push(event));
