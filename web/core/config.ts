// Service and site addresses are build settings; the defaults point at the local service.
// Inside the desktop shell the service is the one the shell is set to, which may be chosen
// at run time.
function withoutTrailingSlash(address: string): string {
  return address.replace(/\/+$/, '');
}

const SHELL_SERVICE_URL = typeof window === 'undefined' ? undefined : window.__orvane?.serviceUrl;

export const API_BASE = withoutTrailingSlash(
  SHELL_SERVICE_URL ?? import.meta.env.VITE_API_BASE ?? 'http://localhost:3001',
);
export const WEB_SITE = withoutTrailingSlash(
  import.meta.env.VITE_WEB_SITE ?? 'https://orvane.solutions',
);
export const PROJECTS_SITE = withoutTrailingSlash(
  import.meta.env.VITE_PROJECTS_SITE ?? 'https://projects.orvane.solutions',
);

/** The page's own one-time-code sign-in route. */
export const SIGN_IN_PATH = '/login';
