import './ui.css';

export function Spinner({ label = 'Loading' }: { label?: string }) {
  return <span className="spinner" role="status" aria-label={label} />;
}

export function CentredSpinner() {
  return (
    <div className="centred-spinner">
      <Spinner />
    </div>
  );
}
