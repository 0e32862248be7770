import { SIGN_IN_PATH } from '../config';
import { loadPage } from './loadPage';

/** Ends the session for the whole page: every stored value goes, then a full page load. */
export function signOut(address: string = SIGN_IN_PATH): void {
  localStorage.clear();
  sessionStorage.clear();
  loadPage(address);
}
