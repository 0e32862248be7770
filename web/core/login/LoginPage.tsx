import { useState, type FormEvent } from 'react';
import { Navigate } from 'react-router';
import { WEB_SITE } from '../config';
import { useSession } from '../session/sessionContext';
import { storeToken } from '../session/token';
import { Logo } from '../ui/Logo';
import { UNREACHABLE, requestCode, verifyCode } from './otpRequests';
import { useCountdown } from './useCountdown';
import './login.css';

const CODE_LENGTH = 6;
const RESEND_WAIT_S = 60;

type Step = 'email' | 'code';
type Action = 'send' | 'verify';

function digitsOnly(text: string): string {
  return text.replace(/\D/g, '').slice(0, CODE_LENGTH);
}

export function LoginPage() {
  const { user, loading } = useSession();
  const [step, setStep] = useState<Step>('email');
  const [email, setEmail] = useState('');
  const [code, setCode] = useState('');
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
      setCode('');
      startResendCountdown(RESEND_WAIT_S);
    });

  const signIn = () =>
    run('verify', async () => {
      storeToken(await verifyCode(email, code));
      window.location.replace('/');
    });

  const canSubmit =
    running === null && (step === 'email' ? email.trim() !== '' : code.length === CODE_LENGTH);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmit) return;
    void (step === 'email' ? sendCode() : signIn());
  };

  const submitLabel =
    running === 'send'
      ? 'Sending…'
      : running === 'verify'
        ? 'Signing in…'
        : step === 'email'
          ? 'Send code'
          : 'Sign in';

  // Someone already signed in has nothing to do here.
  if (!loading && user) return <Navigate to="/" replace />;

  return (
    <main className="centred-page">
      <form className="login-card" onSubmit={submit} noValidate>
        <Logo height={40} />
        <h1 className="login-title">Sign in to Team Chat</h1>
        {step === 'email' ? (
          <>
            <p className="login-lead">We’ll email you a 6-digit sign-in code.</p>
            <label className="login-field">
              <span>Email</span>
              <input
                type="email"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
                autoFocus
                autoCapitalize="off"
                autoCorrect="off"
                spellCheck={false}
                autoComplete="email"
              />
            </label>
          </>
        ) : (
          <>
            <p className="login-lead">
              Enter the code sent to <b>{email.trim()}</b>.
            </p>
            <label className="login-field">
              <span>Sign-in code</span>
              <input
                className="login-code"
                value={code}
                onChange={(event) => setCode(digitsOnly(event.target.value))}
                inputMode="numeric"
                autoComplete="one-time-code"
                autoFocus
              />
            </label>
          </>
        )}
        <p className="login-error" role="alert">
          {error}
        </p>
        <button type="submit" className="btn btn-primary login-submit" disabled={!canSubmit}>
          {submitLabel}
        </button>
        {step === 'code' && (
          <div className="login-links">
            <button
              type="button"
              className="link-button"
              onClick={() => {
                setStep('email');
                setError('');
              }}
            >
              Use another email
            </button>
            <button
              type="button"
              className="link-button"
              disabled={running !== null || resendIn > 0}
              onClick={() => void sendCode()}
            >
              {resendIn > 0 ? `Resend code in ${resendIn}s` : 'Resend code'}
            </button>
          </div>
        )}
        <p className="login-foot">
          New to Orvane?{' '}
          <a href={`${WEB_SITE}/register`} target="_blank" rel="noreferrer">
            Create an account
          </a>
        </p>
      </form>
    </main>
  );
}
