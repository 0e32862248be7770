/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** Address of the chat service; defaults to the local development service. */
  readonly VITE_API_BASE?: string;
  /** The product's web site and the Projects site, for outgoing links. */
  readonly VITE_WEB_SITE?: string;
  readonly VITE_PROJECTS_SITE?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
