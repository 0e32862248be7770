import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

const features = ['chat', 'admin', 'boards'];

// Features never import each other; shared code imports no feature and not the app, which
// assembles the features (its route table and layout live in web/app).
const featureBoundaries = features.map((feature) => ({
  files: [`web/${feature}/**/*.{ts,tsx}`],
  rules: {
    'no-restricted-imports': [
      'error',
      {
        patterns: features
          .filter((other) => other !== feature)
          .map((other) => ({ group: [`**/${other}/*`], message: 'Features are independent.' })),
      },
    ],
  },
}));

export default tseslint.config(
  { ignores: ['assets/**', 'build*/**', 'node_modules/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommendedTypeChecked.map((config) => ({
    ...config,
    files: ['**/*.{ts,tsx}'],
  })),
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
      // A module's constant values read in upper case; its state and functions do not.
      '@typescript-eslint/naming-convention': [
        'error',
        {
          selector: 'variable',
          modifiers: ['const', 'global'],
          types: ['number', 'string'],
          format: ['UPPER_CASE'],
        },
      ],
    },
  },
  {
    files: ['web/core/**/*.{ts,tsx}', 'web/desktop/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            ...features.map((f) => ({
              group: [`**/${f}/*`],
              message: 'Shared code does not import features.',
            })),
            { group: ['**/app/*'], message: 'Shared code does not import the app.' },
          ],
        },
      ],
    },
  },
  ...featureBoundaries,
  {
    // Tests flush React with `act(async () => …)` and stand fakes in for async functions.
    files: ['**/*.test.{ts,tsx}'],
    rules: { '@typescript-eslint/require-await': 'off' },
  },
  {
    // The page-side scripts the shell injects at document start: plain browser scripts.
    files: ['shell/core/channel/*.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
);
