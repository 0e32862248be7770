import { useState } from 'react';
import { storeToken } from '../session/token';
import { UNREACHABLE, requestCode, verifyCode } from './otpRequests';
import { useCountdown } from './useCountdown';

const CODE_LENGTH = 6;
const RESEND_WAIT_S = 60;

type Step = 'email' | 'code';
type Action = 'send' | 'verify';

function digitsOnly(text: string): string {
  return text.replace(/\D/g, '').slice(0, CODE_LENGTH);
}

/**
 * Signing in by a code sent by mail: the address first, then the code, with a resend that
 * waits a minute. One request runs at a time; its failure is the service's text.
 */
export function useOtpSignIn() {
  const [step, setStep] = useState<Step>('email');
  const [email, setEmail] = useState('');
  const [code, setCodeText] = useState('');
  const [running, setRunning] = useState<Action | null>(null);
  const [error, setError] = useState('');
  const [resendIn, startResendCountdown] = useCountdown();

  const run = async (action: Action, work: () => Promise<void>) => {
    setRunning(action);
    setError('');
    try {
      await work();
    } catch (failure) {
      setError((failure instanceof Error && failure.message) || UNREACHABLE);
    } finally {
      setRunning(null);
    }
  };

  const sendCode = () =>
    run('send', async () => {
      await requestCode(email);
      setStep('code');
      setCodeText('');
      startResendCountdown(RESEND_WAIT_S);
    });

  const signIn = () =>
    run('verify', async () => {
      storeToken(await verifyCode(email, code));
      window.location.replace('/');
    });

  const canSubmit =
    running === null && (step === 'email' ? email.trim() !== '' : code.length === CODE_LENGTH);

  const submitLabel =
    running === 'send'
      ? 'Sending…'
      : running === 'verify'
        ? 'Signing in…'
        : step === 'email'
          ? 'Send code'
          : 'Sign in';

  return {
    step,
    email,
    setEmail,
    code,
    setCode: (text: string) => setCodeText(digitsOnly(text)),
    running,
    error,
    resendIn,
    canSubmit,
    submitLabel,
    /** Sends the code or signs in, whichever the step asks for. */
    submit: () => void (step === 'email' ? sendCode() : signIn()),
    resend: () => void sendCode(),
    changeEmail: () => {
      setStep('email');
      setError('');
    },
  };
}
