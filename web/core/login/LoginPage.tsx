import type { FormEvent } from 'react';
import { Navigate } from 'react-router';
import { WEB_SITE } from '../config';
import { useSession } from '../session/sessionContext';
import { Logo } from '../ui/Logo';
import { useOtpSignIn } from './useOtpSignIn';
import './login.css';

export function LoginPage() {
  const { user, loading } = useSession();
  const form = useOtpSignIn();
  const { step } = form;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (form.canSubmit) form.submit();
  };

  // Someone already signed in has nothing to do here.
  if (!loading && user) return <Navigate to="/" replace />;

  return (
    <main className="centred-page">
      <form className="login-card" onSubmit={submit} noValidate>
        <Logo height={40} />
        <h1 className="login-title">Sign in to Team Chat</h1>
        <StepFields form={form} />
        <p className="login-error" role="alert">
          {form.error}
        </p>
        <button type="submit" className="btn btn-primary login-submit" disabled={!form.canSubmit}>
          {form.submitLabel}
        </button>
        {step === 'code' && <CodeLinks form={form} />}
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

type SignInForm = ReturnType<typeof useOtpSignIn>;

/** The address, or the code once it has been sent. */
function StepFields({ form }: { form: SignInForm }) {
  if (form.step === 'email') {
    return (
      <>
        <p className="login-lead">We’ll email you a 6-digit sign-in code.</p>
        <label className="login-field">
          <span>Email</span>
          <input
            type="email"
            value={form.email}
            onChange={(event) => form.setEmail(event.target.value)}
            autoFocus
            autoCapitalize="off"
            autoCorrect="off"
            spellCheck={false}
            autoComplete="email"
          />
        </label>
      </>
    );
  }
  return (
    <>
      <p className="login-lead">
        Enter the code sent to <b>{form.email.trim()}</b>.
      </p>
      <label className="login-field">
        <span>Sign-in code</span>
        <input
          className="login-code"
          value={form.code}
          onChange={(event) => form.setCode(event.target.value)}
          inputMode="numeric"
          autoComplete="one-time-code"
          autoFocus
        />
      </label>
    </>
  );
}

function CodeLinks({ form }: { form: SignInForm }) {
  const { running, resendIn } = form;
  return (
    <div className="login-links">
      <button type="button" className="link-button" onClick={form.changeEmail}>
        Use another email
      </button>
      <button
        type="button"
        className="link-button"
        disabled={running !== null || resendIn > 0}
        onClick={form.resend}
      >
        {resendIn > 0 ? `Resend code in ${resendIn}s` : 'Resend code'}
      </button>
    </div>
  );
}
