// Dialogs, property sheets, message boxes and file dialogs drawn from what the host sends: the
// template and state of every control. Nothing here knows a particular dialog; every input goes
// back as one of the framework's actions (click, set, check, select, date, time, spin, page,
// help, key) on the control's id.

function el(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A caption with its access key ("&Zeigen"): the text without "&", the key underlined.
function captionNode(caption) {
  const span = el('span');
  let i = 0;
  let text = '';
  while (i < caption.length) {
    const c = caption[i];
    if (c === '&' && caption[i + 1] === '&') {
      text += '&';
      i += 2;
    } else if (c === '&' && i + 1 < caption.length) {
      if (text) span.append(text);
      text = '';
      span.append(el('u', '', caption[i + 1]));
      i += 2;
    } else {
      text += c;
      i += 1;
    }
  }
  if (text) span.append(text);
  return span;
}

export function plainCaption(caption) {
  return caption.replace(/&(&?)/g, (m, second) => (second ? '&' : ''));
}

const INPUT_KINDS = new Set(['edit', 'combo', 'list', 'date', 'time', 'spin']);

export class Dialogs {
  constructor(root, send) {
    this.root = root;
    this.send = send;
    this.dialogs = new Map();  // depth -> state
    this.windows = new Map();  // id -> message box or file dialog
  }

  reset() {
    this.dialogs.clear();
    this.windows.clear();
    this.render();
  }

  anyOpen() {
    return this.dialogs.size > 0 || this.windows.size > 0;
  }

  handle(message) {
    switch (message.type) {
      case 'dialog':
        for (const [depth, d] of this.dialogs) if (depth >= message.depth && d.window !== message.window) this.dialogs.delete(depth);
        this.dialogs.set(message.depth, message);
        break;
      case 'message':
      case 'file':
        this.windows.set(message.id, message);
        break;
      case 'closed':
        if (message.window !== undefined) {
          for (const [depth, d] of this.dialogs) if (d.window === message.window) this.dialogs.delete(depth);
        }
        if (message.id !== undefined) this.windows.delete(message.id);
        break;
      case 'bye':
        this.dialogs.clear();
        this.windows.clear();
        break;
      default:
        return false;
    }
    this.render();
    return true;
  }

  render() {
    // Keep the focus (and the caret) on the control that had it.
    const active = document.activeElement;
    const focusKey = active && active.dataset ? active.dataset.focusKey : undefined;
    const caret = active && 'selectionStart' in active ? [active.selectionStart, active.selectionEnd] : null;
    this.root.replaceChildren();
    const depths = [...this.dialogs.keys()].sort((a, b) => a - b);
    if (depths.length) this.root.append(this.overlay(this.dialogNode(this.dialogs.get(depths[depths.length - 1]))));
    for (const w of [...this.windows.values()].sort((a, b) => a.id - b.id)) {
      this.root.append(this.overlay(w.type === 'message' ? this.messageNode(w) : this.fileNode(w)));
    }
    const again = focusKey ? this.root.querySelector(`[data-focus-key="${focusKey}"]`) : null;
    if (again) {
      again.focus();
      if (caret && 'setSelectionRange' in again) {
        try { again.setSelectionRange(caret[0], caret[1]); } catch (e) { /* not a text field */ }
      }
    } else if (this.root.lastChild && !this.root.contains(document.activeElement)) {
      // Keys (Enter, Esc, F1) go to the window on top.
      const top = this.root.lastChild.querySelector('.window');
      if (top) top.focus();
    }
  }

  overlay(node) {
    const o = el('div', 'overlay');
    o.append(node);
    return o;
  }

  action(d, verb, control, extra = {}) {
    this.send({ type: 'action', window: d.window, verb, control, ...extra });
  }

  dialogNode(d) {
    const win = el('div', 'window dialog');
    win.dataset.title = d.title;
    win.append(el('div', 'title', d.title));
    const body = el('div', 'body');
    win.append(body);
    if (d.pages.length) {
      const tabs = el('div', 'tabs');
      d.pages.forEach((title, i) => {
        const b = el('button', i === d.active ? 'active' : '');
        b.type = 'button';
        b.append(captionNode(title));
        b.dataset.page = plainCaption(title);
        b.addEventListener('click', () => this.send({ type: 'action', window: d.window, verb: 'page', argument: title }));
        tabs.append(b);
      });
      body.append(tabs);
    }
    let row = null;
    let rowKind = '';
    const newRow = (kind) => {
      row = el('div', kind === 'buttons' ? 'row buttons' : 'row');
      rowKind = kind;
      body.append(row);
    };
    d.controls.forEach((c, index) => {
      const next = d.controls[index + 1];
      if (c.kind === 'group') {
        const group = el('div', 'group');
        group.append(captionNode(c.text));
        body.append(group);
        row = null;
        return;
      }
      if (c.kind === 'button') {
        if (rowKind !== 'buttons' || !row) newRow('buttons');
      } else if (c.kind === 'spin' && row && rowKind === 'field') {
        // the spin joins the edit it drives
      } else if (!(row && rowKind === 'label' && INPUT_KINDS.has(c.kind))) {
        newRow(c.kind === 'static' && next && INPUT_KINDS.has(next.kind) && !next.caption ? 'label' : 'field');
      }
      row.append(this.controlNode(d, c));
      if (rowKind === 'label' && c.kind !== 'static') rowKind = 'field';
    });
    if (d.error) body.append(el('div', 'error', d.error));
    win.tabIndex = -1;
    win.addEventListener('keydown', (ev) => this.dialogKey(d, ev));
    return win;
  }

  dialogKey(d, ev) {
    const target = ev.target;
    if (ev.key === 'Escape') {
      ev.preventDefault();
      this.action(d, 'key', undefined, { argument: 'esc' });
    } else if (ev.key === 'F1') {
      ev.preventDefault();
      this.action(d, 'help');
    } else if (ev.key === 'Enter' && target.tagName !== 'TEXTAREA' && target.tagName !== 'BUTTON') {
      ev.preventDefault();
      // What was typed counts before the default button.
      if (target.dataset && target.dataset.commit) target.dispatchEvent(new Event('change'));
      this.action(d, 'key', undefined, { argument: 'enter' });
    }
  }

  controlNode(d, c) {
    const key = `${d.window}:${c.serial}`;
    const wrap = (labelled, node) => {
      if (!c.caption) return node;
      const frag = el('span', 'labelled');
      const label = el('label', 'label');
      label.append(captionNode(c.caption));
      frag.append(label, node);
      return labelled ? frag : node;
    };
    const disable = (node) => {
      node.disabled = !c.enabled;
      node.dataset.focusKey = key;
      node.dataset.id = c.id;
      node.dataset.kind = c.kind;
      if (c.caption) node.dataset.caption = plainCaption(c.caption);
      return node;
    };
    switch (c.kind) {
      case 'static': {
        const s = el('span', 'static');
        s.append(captionNode(c.text));
        s.dataset.id = c.id;
        if (!c.enabled) s.setAttribute('disabled', '');
        return s;
      }
      case 'button': {
        const b = disable(el('button', c.default ? 'control-button default' : 'control-button'));
        b.type = 'button';
        b.append(captionNode(c.text));
        b.dataset.caption = plainCaption(c.text);
        b.addEventListener('click', () => this.action(d, 'click', c.id));
        return b;
      }
      case 'check':
      case 'radio': {
        const label = el('label', 'choice');
        const input = disable(el('input'));
        input.type = c.kind === 'check' ? 'checkbox' : 'radio';
        input.checked = c.checked;
        input.dataset.caption = plainCaption(c.text);
        input.addEventListener('click', (ev) => {
          ev.preventDefault();  // the host's answer sets the state
          this.action(d, 'click', c.id);
        });
        label.append(input, captionNode(c.text));
        return label;
      }
      case 'edit': {
        let input;
        if (c.multiLine) {
          input = el('textarea');
          input.value = c.text.replace(/\r\n/g, '\n');
        } else {
          input = el('input');
          input.value = c.text;
          if (c.right) input.className = 'right';
        }
        disable(input);
        input.readOnly = c.readOnly;
        if (c.limit > 0) input.maxLength = c.limit;
        input.dataset.commit = '1';
        let sent = input.value;
        input.addEventListener('change', () => {
          if (input.value === sent) return;
          sent = input.value;
          // The framework takes "\n" for a new line of a multi-line edit.
          const text = c.multiLine ? input.value.replace(/\\/g, '\\\\').replace(/\n/g, '\\n') : input.value;
          this.action(d, 'set', c.id, { argument: text });
        });
        return wrap(true, input);
      }
      case 'combo':
      case 'list': {
        const select = disable(el('select'));
        if (c.kind === 'list') select.size = Math.min(Math.max(c.items.length, 3), 8);
        if (c.kind === 'combo' && c.selected < 0) {
          const none = el('option', '', c.dropDown ? c.text : '');
          none.value = '-1';
          select.append(none);
        }
        c.items.forEach((item, i) => {
          const o = el('option', '', item);
          o.value = String(i);
          select.append(o);
        });
        select.value = String(c.selected);
        select.addEventListener('change', () => {
          const index = Number(select.value);
          if (index >= 0) this.action(d, 'select', c.id, { index });
        });
        if (c.kind === 'combo' && c.dropDown) {
          // A combo with an edit field: type a text, or choose an entry.
          const box = el('span', 'dropdown');
          const input = disable(el('input'));
          input.dataset.focusKey = `${key}:text`;
          input.value = c.text;
          input.dataset.commit = '1';
          let sent = input.value;
          input.addEventListener('change', () => {
            if (input.value === sent) return;
            sent = input.value;
            this.action(d, 'set', c.id, { argument: input.value });
          });
          box.append(input, select);
          return wrap(true, box);
        }
        return wrap(true, select);
      }
      case 'spin': {
        const box = el('span', 'spin');
        const up = disable(el('button', '', '▲'));
        up.dataset.focusKey = `${key}:up`;
        up.type = 'button';
        up.title = 'auf';
        up.addEventListener('click', () => this.action(d, 'spin', c.id, { argument: 'up' }));
        const down = disable(el('button', '', '▼'));
        down.dataset.focusKey = `${key}:down`;
        down.type = 'button';
        down.title = 'ab';
        down.addEventListener('click', () => this.action(d, 'spin', c.id, { argument: 'down' }));
        box.append(up, down);
        if (!c.buddy) {
          const shown = el('span', 'spin-pos', String(c.pos));
          const all = el('span');
          all.append(shown, box);
          return wrap(true, all);
        }
        return wrap(true, box);
      }
      case 'date':
      case 'time': {
        const input = disable(el('input'));
        const two = (n) => String(n).padStart(2, '0');
        input.type = c.kind;
        input.value = c.kind === 'date'
          ? `${String(c.year).padStart(4, '0')}-${two(c.month)}-${two(c.day)}`
          : `${two(c.hour)}:${two(c.minute)}`;
        input.title = c.shown;
        input.addEventListener('change', () => {
          if (!input.value) return;
          if (c.kind === 'date') {
            const [, month, day] = input.value.split('-');
            this.action(d, 'date', c.id, { argument: `${day}.${month}` });
          } else {
            this.action(d, 'time', c.id, { argument: input.value.slice(0, 5) });
          }
        });
        return wrap(true, input);
      }
      default:
        return el('span', '', c.text);
    }
  }

  messageNode(m) {
    const win = el('div', 'window message');
    win.dataset.title = m.caption;
    win.append(el('div', 'title', m.caption));
    const body = el('div', 'body');
    const icons = { stop: '⛔', question: '❓', exclamation: '⚠', information: 'ℹ' };
    const text = el('div', 'text');
    if (icons[m.icon]) text.append(el('span', 'icon', icons[m.icon]));
    text.append(m.text);
    body.append(text);
    const row = el('div', 'row buttons');
    const names = { ok: 'OK', cancel: 'Abbrechen', yes: 'Ja', no: 'Nein' };
    const answer = (value) => this.send({ type: 'answer', id: m.id, value });
    m.buttons.forEach((b, i) => {
      const button = el('button', i === 0 ? 'control-button default' : 'control-button', names[b] || b);
      button.type = 'button';
      button.dataset.answer = b;
      button.dataset.focusKey = `m${m.id}:${b}`;
      button.addEventListener('click', () => answer(b));
      row.append(button);
    });
    body.append(row);
    win.append(body);
    win.tabIndex = -1;
    win.addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') {
        ev.preventDefault();
        answer(m.buttons.includes('cancel') ? 'cancel' : m.buttons.includes('no') ? 'no' : m.buttons[0]);
      } else if (ev.key === 'Enter' && ev.target.tagName !== 'BUTTON') {
        ev.preventDefault();
        answer(m.buttons[0]);
      }
    });
    return win;
  }

  fileNode(f) {
    const win = el('div', 'window files');
    win.dataset.title = f.title;
    win.append(el('div', 'title', f.title));
    const body = el('div', 'body');
    const where = el('div', 'where', `${f.root}/${f.folder}`);
    body.append(where);
    const filter = el('select');
    f.filters.forEach((flt, i) => {
      const o = el('option', '', flt.description);
      o.value = String(i);
      filter.append(o);
    });
    const list = el('ul');
    const name = el('input');
    name.value = f.initialName;
    name.dataset.focusKey = `f${f.id}:name`;
    name.className = 'file-name';
    const matches = (file) => {
      const flt = f.filters[Number(filter.value)];
      if (!flt) return true;
      return flt.patterns.split(';').some((p) => {
        const re = new RegExp(`^${p.trim().replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.')}$`, 'i');
        return re.test(file);
      });
    };
    const fill = () => {
      list.replaceChildren();
      if (f.folder) {
        const up = el('li', 'dir', '..');
        up.addEventListener('click', () => this.send({ type: 'list', id: f.id, folder: f.folder.split('/').slice(0, -1).join('/') }));
        list.append(up);
      }
      for (const entry of f.entries) {
        if (!entry.dir && !matches(entry.name)) continue;
        const li = el('li', entry.dir ? 'dir' : 'file', entry.dir ? `${entry.name}/` : entry.name);
        li.addEventListener('click', () => {
          if (entry.dir) this.send({ type: 'list', id: f.id, folder: f.folder ? `${f.folder}/${entry.name}` : entry.name });
          else name.value = entry.name;
        });
        li.addEventListener('dblclick', () => {
          if (!entry.dir) this.send({ type: 'file', id: f.id, path: entry.name });
        });
        list.append(li);
      }
    };
    filter.addEventListener('change', fill);
    fill();
    body.append(list);
    const nameRow = el('div', 'row');
    nameRow.append(el('span', 'label', 'Dateiname:'), name);
    const filterRow = el('div', 'row');
    filterRow.append(el('span', 'label', 'Dateityp:'), filter);
    body.append(nameRow, filterRow);
    if (f.error) body.append(el('div', 'error', f.error));
    const row = el('div', 'row buttons');
    const ok = el('button', 'control-button default', f.open ? 'Öffnen' : 'Speichern');
    ok.type = 'button';
    ok.addEventListener('click', () => this.send({ type: 'file', id: f.id, path: name.value }));
    const cancel = el('button', 'control-button', 'Abbrechen');
    cancel.type = 'button';
    cancel.addEventListener('click', () => this.send({ type: 'file', id: f.id, cancel: true }));
    row.append(ok, cancel);
    body.append(row);
    win.append(body);
    win.tabIndex = -1;
    win.addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') { ev.preventDefault(); cancel.click(); }
      if (ev.key === 'Enter') { ev.preventDefault(); ok.click(); }
    });
    return win;
  }
}
