import { api } from '../api/client';
import { upload, type ProgressCallback } from '../api/transfer';
import type { User } from '../session/user';

/** The account's message sound, as the service holds it after a save. */
export type SavedSound = Pick<User, 'chatSound' | 'chatSoundVolume'>;

// The signed-in person's own settings; `/auth` replies are the bare objects.
export const profilePaths = {
  avatar: () => '/auth/me/avatar',
  chatSound: () => '/auth/me/chat-sound',
  name: () => '/auth/me/name',
};

export const profileApi = {
  /** Completes with the new photo's address, or null when the reply names none. */
  async uploadPhoto(file: File, onProgress?: ProgressCallback): Promise<string | null> {
    const reply = await upload<{ avatarUrl?: string | null }>(
      profilePaths.avatar(),
      file,
      onProgress,
    );
    return reply.avatarUrl ?? null;
  },
  async removePhoto(): Promise<void> {
    await api.delete(profilePaths.avatar());
  },
  /** Completes with the name as the service kept it (trimmed). */
  async saveName(fullName: string): Promise<string> {
    const reply = await api.put<{ fullName: string }>(profilePaths.name(), { fullName });
    return reply.fullName;
  },
  saveMessageSound(sound: string, volume: number): Promise<SavedSound> {
    return api.put<SavedSound>(profilePaths.chatSound(), { sound, volume });
  },
};
