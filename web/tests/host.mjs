// Starting heliaris-cad with its browser front end on a copy of a drawing, and a headless
// Chromium (Debian's) to open it.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { chromium } from 'playwright-core';

export const hostProgram = process.env.HELIARIS_CAD;
export const exampleDrawing = process.env.HELIARIS_EXAMPLE;
export const browserPath = process.env.HELIARIS_CHROMIUM || '/usr/bin/chromium';

// The program on a copy of the drawing in a fresh folder (its settings folder inside it).
// Resolves when it has printed its address.
export async function startHost(drawing = exampleDrawing) {
  const folder = mkdtempSync(join(tmpdir(), 'heliaris-web-'));
  const copy = join(folder, basename(drawing));
  copyFileSync(drawing, copy);
  const child = spawn(hostProgram, ['--serve', '0', '--home', join(folder, 'home'), '--folder', folder, copy], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed: ${output} ${log}`)), 60000);
    child.stdout.on('data', (d) => {
      output += d;
      const m = output.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.on('exit', (code) => reject(new Error(`program ended (${code}): ${output} ${log}`)));
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return {
    url,
    folder,
    child,
    log: () => log,
    exited,
    async stop() {
      if (child.exitCode === null) child.kill('SIGTERM');
      const result = await exited;
      rmSync(folder, { recursive: true, force: true });
      return result;
    },
  };
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'heliaris-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    viewport: { width: 1200, height: 800 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
