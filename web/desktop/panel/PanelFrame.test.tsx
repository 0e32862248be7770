import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { PanelFrame } from './PanelFrame';

describe('PanelFrame outside the desktop', () => {
  it('draws the app root alone', () => {
    const { container } = render(
      <PanelFrame>
        <p>app root</p>
      </PanelFrame>,
    );
    expect(screen.getByText('app root')).toBeInTheDocument();
    expect(container.querySelector('.panel-card')).toBeNull();
    expect(screen.queryByRole('button')).toBeNull();
    expect(document.documentElement).not.toHaveClass('desktop-panel');
  });
});
