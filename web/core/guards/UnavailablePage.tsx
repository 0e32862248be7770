import './guards.css';

/** A screen of the app this build does not include yet. */
export function UnavailablePage({ title }: { title: string }) {
  return (
    <main className="centred-page">
      <section className="plan-card">
        <h1>{title}</h1>
        <p>This page is not available in this version yet.</p>
      </section>
    </main>
  );
}
