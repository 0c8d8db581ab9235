// The page of heliaris-cad's browser front end: the drawing, the command line, the dialogs and
// the progress meter, all driven by the messages of the host program.
import { Connection } from './connection.js';
import { Dialogs } from './dialogs.js';
import { View } from './view.js';

const $ = (id) => document.getElementById(id);

const transcript = $('transcript');
const promptLabel = $('prompt');
const input = $('command-input');
const picking = $('picking');
const state = { prompt: { text: '', kind: 'busy' }, selection: [], history: [], historyAt: 0 };
const TRANSCRIPT_LIMIT = 200000;

const connection = new Connection(receive, (s) => {
  const c = $('connection');
  c.textContent = { open: 'verbunden', lost: 'Verbindung unterbrochen…', ended: 'Programm beendet' }[s] || s;
  c.classList.toggle('lost', s !== 'open');
  if (s === 'open') {
    // The host sends the history and whatever is open again.
    transcript.textContent = '';
    dialogs.reset();
  }
});
const send = (m) => connection.send(m);

const view = new View($('view'), $('hover'), $('legend'));
const dialogs = new Dialogs($('windows'), send);

function print(text) {
  const atBottom = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 4;
  transcript.textContent += text;
  if (transcript.textContent.length > TRANSCRIPT_LIMIT) {
    transcript.textContent = transcript.textContent.slice(-TRANSCRIPT_LIMIT);
  }
  if (atBottom) transcript.scrollTop = transcript.scrollHeight;
}

function setPrompt(prompt) {
  state.prompt = prompt;
  promptLabel.textContent = prompt.kind === 'busy' ? '…' : prompt.text;
  input.disabled = prompt.kind === 'busy';
  document.body.dataset.prompt = prompt.kind;
  if (prompt.kind !== 'selection') setSelection([]);
  updatePicking();
  if (prompt.kind !== 'busy' && !dialogs.anyOpen()) input.focus();
}

function setSelection(handles) {
  state.selection = handles;
  view.setHighlighted(handles);
  updatePicking();
}

function updatePicking() {
  const k = state.prompt.kind;
  if (k === 'entity') {
    picking.textContent = 'Objekt in der Zeichnung anklicken';
  } else if (k === 'selection') {
    picking.textContent = `Objekte anklicken (Umschalt fügt hinzu), Eingabetaste beendet — ${state.selection.length} gewählt`;
  }
  picking.hidden = !(k === 'entity' || k === 'selection') || dialogs.anyOpen();
}

function receive(m) {
  switch (m.type) {
    case 'print':
      print(m.text);
      break;
    case 'prompt':
      setPrompt(m);
      break;
    case 'scene':
      view.setEntities(m.entities);
      break;
    case 'progress':
      $('progress').hidden = false;
      $('progress-label').textContent = m.label;
      $('progress-bar').value = m.percent;
      $('progress-percent').textContent = `${m.percent} %`;
      break;
    case 'progressEnd':
      $('progress').hidden = true;
      break;
    case 'error':
      print(`\n! ${m.text}\n`);
      break;
    case 'bye':
      dialogs.handle(m);
      setPrompt({ text: '', kind: 'busy' });
      print('\n[Programm beendet]\n');
      break;
    default:
      if (!dialogs.handle(m)) console.warn('unbekannte Nachricht', m);
      updatePicking();
  }
  if (m.type !== 'print') window.heliaris.messages += 1;
}

// A click on the drawing answers an entity prompt at once; at a selection prompt it chooses
// (with Shift: adds or removes), and Enter ends the selection.
view.onPick = (entity, shift) => {
  const k = state.prompt.kind;
  if (dialogs.anyOpen()) return;
  if (k === 'entity' && entity) {
    send({ type: 'line', text: `#${entity.h}` });
  } else if (k === 'selection') {
    if (!entity) {
      if (!shift) setSelection([]);
      return;
    }
    const chosen = shift ? state.selection.filter((h) => h !== entity.h) : [];
    if (!shift || chosen.length === state.selection.length) chosen.push(entity.h);
    setSelection(chosen);
  }
};

function endSelection() {
  for (const h of state.selection) send({ type: 'line', text: `#${h}` });
  send({ type: 'line', text: '' });
  setSelection([]);
}

$('command-form').addEventListener('submit', (ev) => {
  ev.preventDefault();
  const text = input.value;
  if (state.prompt.kind === 'busy') return;
  if (state.prompt.kind === 'selection' && text === '' && state.selection.length) {
    endSelection();
    return;
  }
  if (text) state.history.push(text);
  state.historyAt = state.history.length;
  input.value = '';
  send({ type: 'line', text });
});

input.addEventListener('keydown', (ev) => {
  if (ev.key === 'Escape') {
    ev.preventDefault();
    input.value = '';
    send(state.prompt.kind === 'busy' ? { type: 'break' } : { type: 'cancel' });
  } else if (ev.key === 'ArrowUp' || ev.key === 'ArrowDown') {
    ev.preventDefault();
    state.historyAt = Math.max(0, Math.min(state.history.length, state.historyAt + (ev.key === 'ArrowUp' ? -1 : 1)));
    input.value = state.history[state.historyAt] || '';
  }
});

// Keys on the drawing: Enter ends a selection, Esc cancels the prompt (or the running work).
document.addEventListener('keydown', (ev) => {
  if (dialogs.anyOpen() || ev.target === input) return;
  if (ev.key === 'Enter' && state.prompt.kind === 'selection') {
    ev.preventDefault();
    endSelection();
  } else if (ev.key === 'Escape') {
    send(state.prompt.kind === 'busy' ? { type: 'break' } : { type: 'cancel' });
  }
});

$('progress-cancel').addEventListener('click', () => send({ type: 'break' }));

for (const b of document.querySelectorAll('[data-view]')) {
  b.addEventListener('click', () => view.setStandardView(b.dataset.view));
}

// For the browser tests and for scripting the page from the console.
window.heliaris = {
  messages: 0,
  view,
  entities: () => view.entities.map((e) => ({ h: e.h, kind: e.kind, layer: e.layer, aci: e.aci, rgb: e.rgb, values: e.values })),
  screenPoint: (handle) => view.screenPoint(handle),
  sceneVersion: () => view.version,
  prompt: () => state.prompt,
};
