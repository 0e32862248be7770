import { execFile } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import { freePort } from '../../tests/e2e/browser/harness/ports';
import { signIn } from '../../tests/e2e/harness/people';
import { start } from '../../tests/e2e/harness/processes';
import { Service } from '../../tests/e2e/harness/service';

const run = promisify(execFile);
const MB = 1024 * 1024;
const ROUNDS = 5;

/** A PDF-looking file of `megabytes` MB, written a megabyte at a time. */
function writeFile(path: string, megabytes: number): void {
  const fd = openSync(path, 'w');
  const block = Buffer.alloc(MB, 'x');
  block.write('%PDF-1.4\n');
  for (let index = 0; index < megabytes; index++) {
    writeSync(fd, block);
    if (index === 0) block.write('xxxxxxxxx');
  }
  closeSync(fd);
}

/** A figure of the process's memory from /proc, in kB. */
function memory(pid: number, field: 'VmRSS' | 'VmHWM'): number {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((entry) => entry.startsWith(`${field}:`));
  return Number(line?.split(/\s+/)[1] ?? NaN);
}

async function curl(args: string[]): Promise<string> {
  const { stdout } = await run('curl', ['-s', '--fail', ...args], { maxBuffer: 4 * MB });
  return stdout;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

/**
 * The service's side of files: the peak memory an upload of 150 MB adds (it streams to disk),
 * and the throughput of a 100 MB download against a plain static file server on loopback,
 * both fetched by curl, taken in turns.
 */
export async function runFilesBench(): Promise<void> {
  const work = mkdtempSync(join(tmpdir(), 'orvane-files-bench-'));
  const service = new Service({ port: await freePort(), allowOrigins: [] });
  await service.start();
  const staticPort = await freePort();
  const statics = start(
    'python3',
    ['-u', '-m', 'http.server', String(staticPort), '--bind', '127.0.0.1', '--directory', work],
    {},
  );
  try {
    await statics.waitForOutput('static file server', /Serving HTTP/);
    const admin = await signIn(service, DEMO.superAdmin);
    const auth = `Authorization: Bearer ${admin.token}`;
    const pid = service.pid!;

    const upload = async (file: string) =>
      JSON.parse(
        await curl([
          '-H',
          auth,
          // curl would otherwise wait a second for a 100 Continue before sending.
          '-H',
          'Expect:',
          '-F',
          `file=@${file};type=application/pdf`,
          `${service.url}/api/chat/library/upload`,
        ]),
      ) as { data: { id: string } };

    writeFile(join(work, 'upload.pdf'), 150);
    const rssBefore = memory(pid, 'VmRSS');
    // Resets the peak so that it measures this upload alone.
    await run('sh', ['-c', `echo 5 > /proc/${pid}/clear_refs`]);
    await upload(join(work, 'upload.pdf'));
    const growth = (memory(pid, 'VmHWM') - rssBefore) / 1024;
    console.log(
      `upload of 150 MB: peak resident memory grew by ${growth.toFixed(1)} MB ` +
        `(${((growth / 150) * 100).toFixed(1)} % of the file; the aim is under 8 MB)`,
    );

    writeFile(join(work, 'download.pdf'), 100);
    const { data } = await upload(join(work, 'download.pdf'));
    const speed = (url: string, headers: string[]) =>
      curl([...headers, '-o', '/dev/null', '-w', '%{speed_download}', url]).then(Number);
    const serviceSpeeds: number[] = [];
    const staticSpeeds: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      serviceSpeeds.push(
        await speed(`${service.url}/api/chat/attachments/${data.id}/download`, ['-H', auth]),
      );
      staticSpeeds.push(await speed(`http://127.0.0.1:${staticPort}/download.pdf`, []));
    }
    const ours = median(serviceSpeeds) / MB;
    const theirs = median(staticSpeeds) / MB;
    console.log(
      `download of 100 MB (median of ${ROUNDS}): service ${ours.toFixed(0)} MB/s, static file ` +
        `server ${theirs.toFixed(0)} MB/s, ratio ${(ours / theirs).toFixed(2)} (the aim is 0.9 or more)`,
    );
  } finally {
    await statics.stop();
    await service.dispose();
    rmSync(work, { recursive: true, force: true });
  }
}
