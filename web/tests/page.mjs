// The page as a person uses it: the command line, the dialogs, the drawing.
import assert from 'node:assert/strict';

export class HeliarisPage {
  constructor(page) {
    this.page = page;
    this.notes = [];
  }

  async open(url) {
    await this.page.goto(url);
    await this.waitForPrompt('command');
  }

  async waitForPrompt(kind, timeout = 60000) {
    await this.page.waitForFunction((k) => window.heliaris && window.heliaris.prompt().kind === k, kind, { timeout });
  }

  async command(text) {
    const input = this.page.locator('#command-input');
    await input.fill(text);
    await input.press('Enter');
  }

  transcript() {
    return this.page.locator('#transcript').textContent();
  }

  // The open dialog with this title (the top window of the page).
  dialog(title) {
    return this.page.locator(`.window.dialog[data-title="${title}"]`);
  }

  // Waits for the dialog; message boxes on the way (a first start's notes) are acknowledged.
  async waitForDialog(title, timeout = 60000) {
    const end = Date.now() + timeout;
    const wanted = this.dialog(title);
    const box = this.page.locator('.window.message');
    while (Date.now() < end) {
      if (await box.count()) {
        this.notes.push(await box.first().locator('.text').textContent());
        await box.first().locator('button').first().click();
      } else if (await wanted.count()) {
        return wanted;
      }
      await this.page.waitForTimeout(50);
    }
    throw new Error(`Dialog "${title}" erscheint nicht`);
  }

  async clickButton(dialog, caption) {
    await dialog.locator(`button[data-caption="${caption}"]`).click();
  }

  entities() {
    return this.page.evaluate(() => window.heliaris.entities());
  }

  sceneVersion() {
    return this.page.evaluate(() => window.heliaris.sceneVersion());
  }

  async screenPoint(handle) {
    return this.page.evaluate((h) => window.heliaris.screenPoint(h), handle);
  }

  async view(name) {
    await this.page.locator(`[data-view="${name}"]`).click();
  }

  // Clicks every given entity that shows from the current view; returns those clicked.
  async clickEntities(handles, { shift = true } = {}) {
    const clicked = [];
    for (const h of handles) {
      const p = await this.screenPoint(h);
      if (!p) continue;
      if (shift) await this.page.keyboard.down('Shift');
      await this.page.mouse.click(p.x, p.y);
      if (shift) await this.page.keyboard.up('Shift');
      clicked.push(h);
    }
    return clicked;
  }

  async controlText(dialog, id) {
    return (await dialog.locator(`[data-id="${id}"]`).first().textContent()).trim();
  }
}

export function numberIn(text) {
  const m = text.replace(',', '.').match(/-?\d+(\.\d+)?/);
  assert.ok(m, `no number in "${text}"`);
  return Number(m[0]);
}
