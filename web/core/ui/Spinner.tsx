import './ui.css';

export function Spinner({ label = 'Loading' }: { label?: string }) {
  return <span className="spinner" role="status" aria-label={label} />;
}

/** A spinner in the middle of the page, with an optional line under it. */
export function CentredSpinner({ note }: { note?: string }) {
  return (
    <div className="centred-spinner">
      <Spinner />
      {note !== undefined && (
        <p className="centred-spinner-note" role="status">
          {note}
        </p>
      )}
    </div>
  );
}
