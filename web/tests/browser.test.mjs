// The browser front end end to end: heliaris-cad --serve on the example drawing, Debian's
// Chromium driven by Playwright, every step by clicks as a planner would do it.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { PNG } from './png.mjs';
import { HeliarisPage, numberIn } from './page.mjs';
import { startBrowser, startHost } from './host.mjs';

const MAIN = 'Heliaris: Sonnen- und Strahlungsbilanz';
const SHEET = 'Heliaris: Einstellungen';
const DISPLAY = 'Heliaris: Bilanzen darstellen';
const INFO = 'Heliaris: Einzelflächeninformationen';
// The ten class colours of a displayed balance in the host palette (indices 150, 160, 180, 190,
// 200, 210, 220, 230, 240, 10).
const CLASS_COLOURS = ['#007fff', '#003fff', '#3f00ff', '#7f00ff', '#bf00ff', '#ff00ff', '#ff00bf',
  '#ff007f', '#ff003f', '#ff0000'];

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser.close(); });

async function openPage(host) {
  const page = await browser.context.newPage();
  page.on('pageerror', (e) => console.error('Fehler der Seite:', e.message));
  const p = new HeliarisPage(page);
  await p.open(host.url);
  return p;
}

function rgbOf(hex) {
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

describe('heliaris-cad im Browser', { concurrency: 1 }, () => {
  test('ohne Schlüssel wird jede Anfrage abgewiesen', async () => {
    const host = await startHost();
    try {
      const base = host.url.replace(/\?token=.*/, '');
      for (const path of ['', 'main.js', 'lib/three.module.js', 'ws']) {
        const r = await fetch(base + path);
        assert.equal(r.status, 403, path);
      }
      assert.equal((await fetch(`${host.url}`)).status, 200);
      const wrong = host.url.replace(/token=[0-9a-f]+/, 'token=00000000000000000000000000000000');
      assert.equal((await fetch(wrong)).status, 403);
      // A page of another origin (another server on this machine) cannot open the WebSocket,
      // even with the token.
      const other = createServer((req, res) => {
        res.writeHead(200, { 'Content-Type': 'text/html' });
        res.end('<html><body>fremd</body></html>');
      });
      await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
      const page = await browser.context.newPage();
      await page.goto(`http://127.0.0.1:${other.address().port}/`);
      const outcome = await page.evaluate((url) => new Promise((resolve) => {
        const ws = new WebSocket(url);
        ws.onopen = () => resolve('offen');
        ws.onerror = () => resolve('abgewiesen');
      }), host.url.replace('http://', 'ws://').replace('/?token', '/ws?token'));
      assert.equal(outcome, 'abgewiesen');
      other.close();
      await page.close();
      for (let i = 0; i < 50 && !/fremde Herkunft/.test(host.log()); i++) await new Promise((r) => setTimeout(r, 100));
      assert.match(host.log(), /Anfrage abgewiesen \(ohne Schlüssel\): GET \/main.js/);
      assert.match(host.log(), /Anfrage abgewiesen \(fremde Herkunft "http:\/\/127\.0\.0\.1:\d+"\): GET \/ws/);
    } finally {
      const ended = await host.stop();
      assert.equal(ended.code, 0, host.log());
    }
  });

  test('Hauptablauf mit Klicks, Klassenfarben, Flächeninformation', async () => {
    const host = await startHost();
    try {
      const p = await openPage(host);
      const { page } = p;
      await page.evaluate(() => { window.notReloaded = true; });
      const roofs = (await p.entities()).filter((e) => e.layer === 'Dachflächen').map((e) => e.h);
      assert.equal(roofs.length, 8);

      // The main dialog: surfaces only from the roof layer, chosen by clicks in the drawing.
      await p.command('Qent_Solbil');
      let main = await p.waitForDialog(MAIN);
      assert.ok(await main.locator('button[data-caption="Berechnen"]').isDisabled());
      await main.locator('input[data-caption="nur von Layer"]').click();
      await main.locator('select[data-id="1008"]').selectOption({ label: 'Dachflächen' });
      await p.clickButton(main, 'Objekte wählen');
      await p.waitForPrompt('selection');
      // Walls and ground picked as well are left out by the layer filter.
      const wall = (await p.entities()).find((e) => e.layer === 'Wände' && e.kind === 'face').h;
      const picked = await p.clickEntities([wall, ...roofs]);
      await p.view('ne');
      picked.push(...await p.clickEntities(roofs.filter((h) => !picked.includes(h))));
      assert.deepEqual([...picked].sort(), [wall, ...roofs].sort());
      await page.locator('#command-input').press('Enter');
      main = await p.waitForDialog(MAIN);
      assert.equal((await p.transcript()).match(/\n1 gefunden/g).length, 9);

      // Options: the settings sheet, a look at its pages, OK.
      await p.clickButton(main, 'Optionen...');
      const sheet = await p.waitForDialog(SHEET);
      const pages = await sheet.locator('.tabs button').allTextContents();
      assert.ok(pages.length >= 4, pages.join());
      await sheet.locator('.tabs button', { hasText: 'Ort' }).first().click();
      await page.waitForFunction(() => document.querySelector('.tabs button.active')?.textContent.includes('Ort'));
      await p.clickButton(p.dialog(SHEET), 'OK');
      main = await p.waitForDialog(MAIN);

      // Compute; the display dialog opens: hatched.
      const before = await p.sceneVersion();
      await p.clickButton(main, 'Berechnen');
      const display = await p.waitForDialog(DISPLAY, 120000);
      await display.locator('select[data-id="1058"]').selectOption({ label: 'Darstellung schraffiert' });
      await p.clickButton(p.dialog(DISPLAY), 'Zeigen');
      await p.waitForPrompt('command', 120000);
      assert.ok(await page.evaluate(() => window.notReloaded), 'the page was reloaded');
      assert.ok(await p.sceneVersion() > before);

      const entities = await p.entities();
      const regions = entities.filter((e) => e.kind === 'region' && e.values);
      const hatches = entities.filter((e) => e.kind === 'hatch');
      assert.ok(regions.length >= 8, `${regions.length} balance regions`);
      assert.equal(hatches.length, regions.length);
      for (const h of hatches) assert.ok(CLASS_COLOURS.includes(h.rgb), `hatch colour ${h.rgb}`);
      assert.ok(new Set(hatches.map((h) => h.rgb)).size >= 2, 'more than one class');
      await page.locator('#legend').waitFor();

      // The view shows the class colours: pixels of a screenshot.
      await p.view('top');
      const png = PNG.read(await page.locator('#view canvas').screenshot());
      const counts = new Map(CLASS_COLOURS.map((c) => [c, 0]));
      for (let i = 0; i < png.pixels.length; i += 4) {
        for (const c of CLASS_COLOURS) {
          const [r, g, b] = rgbOf(c);
          if (Math.abs(png.pixels[i] - r) <= 2 && Math.abs(png.pixels[i + 1] - g) <= 2 && Math.abs(png.pixels[i + 2] - b) <= 2) {
            counts.set(c, counts.get(c) + 1);
          }
        }
      }
      for (const c of new Set(hatches.map((h) => h.rgb))) {
        assert.ok(counts.get(c) > 30, `colour ${c}: ${counts.get(c)} pixels`);
      }

      // A region picked in the drawing: its values on hovering, then in the information dialog.
      await p.command('Qent_Solbil_Info');
      await p.waitForPrompt('entity');
      let target = null;
      let point = null;
      for (const r of regions.sort((a, b) => b.values.direct - a.values.direct)) {
        point = await p.screenPoint(r.h);
        if (point) { target = r; break; }
      }
      assert.ok(target, 'no balance region shows');
      await page.mouse.move(point.x, point.y);
      await page.locator('#hover').waitFor();
      const hover = await page.locator('#hover').textContent();
      assert.match(hover, /Layer: Bilanzen/);
      assert.match(hover, new RegExp(`Direktstrahlung: ${target.values.direct.toFixed(2)} kWh/m²`));
      await page.mouse.click(point.x, point.y);
      const info = await p.waitForDialog(INFO);
      const maximum = numberIn(await p.controlText(info, 1155));
      const direct = numberIn(await p.controlText(info, 1157));
      const diffuse = numberIn(await p.controlText(info, 1159));
      const mean = numberIn(await p.controlText(info, 1164));
      assert.ok(Math.abs(direct + diffuse - maximum) < 0.011, `${direct} + ${diffuse} != ${maximum}`);
      assert.ok(maximum + 0.005 >= target.values.direct + target.values.diffuse);
      assert.ok(mean <= maximum + 0.005);
      assert.ok(mean > 0);
      await p.clickButton(info, 'Schließen');
      await p.waitForPrompt('command');
      await page.close();
    } finally {
      const ended = await host.stop();
      assert.equal(ended.code, 0, host.log());
    }
  });

  test('eine laufende Berechnung wird abgebrochen', async () => {
    const host = await startHost();
    try {
      const p = await openPage(host);
      const { page } = p;
      await p.command('Qent_Solbil');
      let main = await p.waitForDialog(MAIN);
      // A whole year in steps of ten minutes: long enough to break in.
      await p.clickButton(main, 'Optionen...');
      const sheet = await p.waitForDialog(SHEET);
      await sheet.locator('.tabs button', { hasText: 'Zeit' }).first().click();
      await p.dialog(SHEET).locator('select[data-id="1306"]').selectOption({ label: 'viele Tage' });
      const begin = p.dialog(SHEET).locator('input[data-id="1321"]');
      const year = (await begin.inputValue()).slice(0, 4);
      await begin.fill(`${year}-01-01`);
      await p.dialog(SHEET).locator('input[data-id="1323"]').fill(`${year}-12-31`);
      const interval = p.dialog(SHEET).locator('input[data-id="1310"]');
      await interval.fill('10');
      await interval.press('Tab');
      await page.waitForFunction(() => document.querySelector('input[data-id="1310"]')?.value === '10');
      await p.clickButton(p.dialog(SHEET), 'OK');
      main = await p.waitForDialog(MAIN);
      await p.clickButton(main, 'Objekte wählen');
      await p.waitForPrompt('selection');
      await p.command('ALL');
      // The prompt stays the same: wait until the host has taken the selection before ending it.
      await page.waitForFunction(() => /\d+ gefunden/.test(document.querySelector('#transcript').textContent));
      await page.locator('#command-input').press('Enter');
      main = await p.waitForDialog(MAIN);
      await p.clickButton(main, 'Berechnen');
      await page.locator('#progress').waitFor({ timeout: 60000 });
      await page.waitForTimeout(1000);
      assert.ok(await page.locator('#progress').isVisible(), 'the computation ended before the break');
      await page.locator('#progress-cancel').click();
      await page.locator('#progress').waitFor({ state: 'hidden', timeout: 60000 });
      // Whatever the module says about the break is answered; then nothing of a balance is left.
      for (let i = 0; i < 5; i++) {
        const box = page.locator('.window.message');
        if (await box.count() === 0) break;
        await box.first().locator('button').first().click();
        await page.waitForTimeout(200);
      }
      assert.match(await p.transcript(), /\*Abbruch\*/);
      await page.waitForFunction(() => !window.heliaris.entities().some((e) => e.layer === 'Bilanzen'));
      await page.close();
    } finally {
      const ended = await host.stop();
      assert.equal(ended.code, 0, host.log());
    }
  });
});
