import { Check, Undo2 } from 'lucide-react';
import { Fragment, useEffect, useState } from 'react';
import { failureText } from '../core/api/failure';
import { Spinner } from '../core/ui/Spinner';
import type { CompanyApi } from './companyApi';
import {
  accessFooter,
  allows,
  editableCopy,
  pendingChanges,
  roleCoverage,
  setAllModules,
  setAllowed,
  type EditedAccess,
  type ModuleAccess,
} from './moduleAccess';
import { groupModules, moduleLabel, roleChoiceLabel } from './roles';

type Load = { state: 'loading' } | { state: 'failed'; error: string } | { state: 'ready' };

export function ModuleAccessCard({ company }: { company: CompanyApi }) {
  const [load, setLoad] = useState<Load>({ state: 'loading' });
  const [saved, setSaved] = useState<ModuleAccess | null>(null);
  const [edited, setEdited] = useState<EditedAccess>({});
  const [savedMark, setSavedMark] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    let current = true;
    company.moduleAccess().then(
      (access) => {
        if (!current) return;
        setSaved(access);
        setEdited(editableCopy(access));
        setLoad({ state: 'ready' });
      },
      (failure: unknown) => {
        if (current)
          setLoad({
            state: 'failed',
            error: failureText(failure, 'Failed to load module access.'),
          });
      },
    );
    return () => {
      current = false;
    };
  }, [company]);

  const changes = saved === null ? [] : pendingChanges(saved, edited);
  const edit = (next: EditedAccess) => {
    setEdited(next);
    setSavedMark(false);
  };

  const save = async () => {
    setSaving(true);
    setError('');
    try {
      const reply = await company.saveModuleAccess(changes);
      setSaved(reply);
      setEdited(editableCopy(reply));
      setSavedMark(true);
    } catch (failure) {
      setError(failureText(failure, 'Failed to save module access.'));
    } finally {
      setSaving(false);
    }
  };

  const body = () => {
    if (load.state === 'loading') return <Spinner label="Loading module access" />;
    if (load.state === 'failed') return <p className="admin-error">{load.error}</p>;
    if (saved === null || saved.modules.length === 0)
      return <p className="admin-note">Your company has no modules yet.</p>;
    const { roles, modules } = saved;
    return (
      <>
        <div className="admin-table-scroll">
          <table className="admin-access" style={{ minWidth: 130 + 88 * roles.length }}>
            <thead>
              <tr>
                <th scope="col" className="admin-access-module">
                  Module
                </th>
                {roles.map((role) => {
                  const coverage = roleCoverage(edited, role, modules);
                  return (
                    <th scope="col" key={role} className="admin-access-role">
                      <span>{roleChoiceLabel(role)}</span>
                      <input
                        type="checkbox"
                        aria-label={`All modules for ${roleChoiceLabel(role)}`}
                        checked={coverage === 'all'}
                        ref={(box) => {
                          if (box) box.indeterminate = coverage === 'some';
                        }}
                        onChange={(event) =>
                          edit(setAllModules(edited, role, modules, event.target.checked))
                        }
                      />
                    </th>
                  );
                })}
              </tr>
            </thead>
            <tbody>
              {groupModules(modules).map((group) => (
                <Fragment key={group.name}>
                  <tr className="admin-access-group">
                    <th scope="colgroup" colSpan={roles.length + 1}>
                      {group.name}
                    </th>
                  </tr>
                  {group.modules.map((module) => (
                    <tr key={module}>
                      <th scope="row" className="admin-access-module">
                        {moduleLabel(module)}
                      </th>
                      {roles.map((role) => (
                        <td key={role}>
                          <input
                            type="checkbox"
                            aria-label={`${roleChoiceLabel(role)} can use ${moduleLabel(module)}`}
                            checked={allows(edited, role, module)}
                            onChange={(event) =>
                              edit(setAllowed(edited, role, module, event.target.checked))
                            }
                          />
                        </td>
                      ))}
                    </tr>
                  ))}
                </Fragment>
              ))}
            </tbody>
          </table>
        </div>
        <div className="admin-access-footer">
          <span className={error !== '' ? 'admin-error' : 'admin-note'} role="status">
            {accessFooter({ error, saved: savedMark, pending: changes.length })}
          </span>
          <button
            type="button"
            className="admin-plain-button"
            disabled={changes.length === 0 || saving}
            onClick={() => {
              setEdited(editableCopy(saved));
              setError('');
            }}
          >
            <Undo2 size={16} aria-hidden />
            Discard
          </button>
          <button
            type="button"
            className="admin-primary-button"
            disabled={changes.length === 0 || saving}
            onClick={() => void save()}
          >
            {saving ? <Spinner label="Saving" /> : <Check size={16} aria-hidden />}
            Save access
          </button>
        </div>
      </>
    );
  };

  return (
    <section className="admin-card admin-access-card" aria-labelledby="admin-access">
      <h2 id="admin-access">Module access</h2>
      <p className="admin-note">
        Choose which modules each role can open. Company Admins and Super Admins always have every
        module.
      </p>
      {body()}
    </section>
  );
}
