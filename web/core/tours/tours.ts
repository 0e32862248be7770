import type { Placement, TourDefinition, TourStep } from './tourTypes';

function step(marker: string, title: string, content: string, placement?: Placement): TourStep {
  return { selector: `[data-tour="${marker}"]`, title, content, placement };
}

/** The app tour over the side bar; it needs the wide layout to show anything. */
export const APP_TOUR: TourDefinition = {
  id: 'team-chat',
  steps: [
    step(
      'nav-chat',
      'Chat',
      'Message your teammates directly or in a group channel — with file attachments.',
      'right',
    ),
    step(
      'nav-library',
      'Library',
      'Every image and file from your chats in one place — share any of them into another conversation.',
      'right',
    ),
    step(
      'nav-scrum',
      'Scrum Board',
      'Run sprints — track backlog items, story points, and progress across your team.',
      'right',
    ),
  ],
};

export const CHAT_PAGE_TOUR: TourDefinition = {
  id: 'chat-page',
  steps: [
    step(
      'chat-new',
      'Start a conversation',
      'Message one teammate directly, or start a group channel with several people.',
      'bottom',
    ),
    step(
      'chat-composer',
      'Send messages and files',
      "Attach PDFs, Word and PowerPoint files, spreadsheets, CSV, JSON, text or Markdown files, or images — or drag files straight into the chat to send them. They're compressed automatically before upload.",
      'top',
    ),
  ],
};

/** The scrum page puts these markers on its sprint bar, layout switch and "New task" button. */
export const SCRUM_PAGE_TOUR: TourDefinition = {
  id: 'scrum-page-v2',
  steps: [
    step(
      'scrum-sprint-bar',
      'Sprints and backlog',
      'Pick a sprint to see its tasks and progress, or the Backlog for work that isn’t scheduled yet. Start and complete sprints here.',
      'bottom',
    ),
    step(
      'scrum-view-toggle',
      'Board or list',
      'See tasks as columns you can drag between, or as a list where you tick tasks off.',
      'bottom',
    ),
    step(
      'scrum-new-task',
      'Add tasks fast',
      'Type a name and press Enter; keep typing to add the next. Click any task to set its assignee, priority, due date, points and details.',
      'left',
    ),
  ],
};

export const SETTINGS_TOUR: TourDefinition = {
  id: 'team-chat-settings',
  steps: [
    step(
      'settings-appearance',
      'Pick a theme',
      'Your selection is saved and remembered next time you sign in.',
      'top',
    ),
  ],
};
