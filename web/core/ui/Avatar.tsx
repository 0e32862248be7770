import { useState } from 'react';
import { initials } from './initials';
import './ui.css';

interface Props {
  name: string;
  url?: string | null;
  size?: number;
}

/** A round photo, or the name's initials when there is none or it fails to load. */
export function Avatar({ name, url, size = 38 }: Props) {
  const [failedUrl, setFailedUrl] = useState<string | null>(null);
  const photo = url && url !== failedUrl ? url : null;
  return (
    <span
      className="avatar"
      aria-hidden="true"
      style={{ width: size, height: size, fontSize: Math.round(size * 0.36) }}
    >
      {photo ? <img src={photo} alt="" onError={() => setFailedUrl(photo)} /> : initials(name)}
    </span>
  );
}
