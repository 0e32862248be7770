// The service port is fixed, so two runs on one machine would meet on it: only a network
// namespace of the run's own keeps it free and private.
export default function checkPrivateNetwork() {
  if (process.env.ORVANE_PRIVATE_NETWORK !== '1') {
    throw new Error(
      'these tests need a private network namespace: run them with scripts/test-e2e-online',
    );
  }
}
