import { PhotoControl } from '../profile/PhotoControl';
import { profileApi } from '../profile/profileApi';
import { useSession } from '../session/sessionContext';
import { NameField } from './NameField';
import { roleLabel, type User } from '../session/user';

export function AccountCard({ user }: { user: User }) {
  const { setUser } = useSession();
  return (
    <section className="settings-card">
      <h2>Account</h2>
      <PhotoControl
        name={user.fullName}
        photoUrl={user.avatarUrl}
        hint="PNG, JPEG, WebP or GIF, up to 5 MB. Cropped to a square."
        removeMessage="Your initials will show instead."
        upload={async (file, onProgress) => {
          const avatarUrl = await profileApi.uploadPhoto(file, onProgress);
          setUser((current) => current && { ...current, avatarUrl });
        }}
        remove={async () => {
          await profileApi.removePhoto();
          setUser((current) => current && { ...current, avatarUrl: null });
        }}
      />
      <dl className="settings-rows">
        <div>
          <dt>Name</dt>
          <dd>
            <NameField
              name={user.fullName}
              onSaved={(fullName) => setUser((current) => current && { ...current, fullName })}
            />
          </dd>
        </div>
        <div>
          <dt>Email</dt>
          <dd>{user.email}</dd>
        </div>
        <div>
          <dt>Role</dt>
          <dd>
            <span className="settings-badge">{roleLabel(user.role)}</span>
          </dd>
        </div>
      </dl>
    </section>
  );
}
