import { Lock } from 'lucide-react';
import { WEB_SITE } from '../config';
import './guards.css';

/** Shown instead of the app to users whose company lacks the module. */
export function PlanPage({ module }: { module: string }) {
  return (
    <main className="centred-page">
      <section className="plan-card">
        <Lock className="plan-icon" size={28} aria-hidden />
        <h1>{module} isn't part of your plan</h1>
        <p>
          Your company hasn't added the {module} module yet. Add it from the Applications page to
          start a free 7-day trial — no card required.
        </p>
        <a className="btn btn-primary" href={`${WEB_SITE}/applications`}>
          Go to Applications
        </a>
      </section>
    </main>
  );
}
