import { createContext, useContext } from 'react';
import type { DialogService } from './dialogTypes';

export const DialogContext = createContext<DialogService | null>(null);

export function useDialogs(): DialogService {
  const service = useContext(DialogContext);
  if (service === null) throw new Error('useDialogs needs a DialogProvider above it');
  return service;
}
