// Records every live event the page's dispatcher hands to its views.
import type { LiveEvent } from '../../../../web/core/live/liveConnection';
import { subscribeLive } from '../../../../web/core/live/liveDispatcher';

declare global {
  interface Window {
    liveEvents: LiveEvent[];
  }
}

window.liveEvents = [];
subscribeLive('view', (event) => window.liveEvents.push(event));
