import { SIGN_IN_PATH } from '../config';

/** Ends the session for the whole page: every stored value goes, then a full page load. */
export function signOut(address: string = SIGN_IN_PATH): void {
  localStorage.clear();
  sessionStorage.clear();
  window.location.assign(address);
}
