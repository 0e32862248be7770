import { useTheme } from '../themes/themeContext';

/** The product logo, in its light variant under dark themes. */
export function Logo({ height }: { height?: number }) {
  const { theme } = useTheme();
  return (
    <img
      className="logo"
      src={theme.dark ? '/logo-light.png' : '/logo.png'}
      alt="Orvane"
      style={height === undefined ? undefined : { height }}
    />
  );
}
