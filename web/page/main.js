// SPDX-License-Identifier: GPL-3.0-or-later
// The page: hands the boxes and the chosen files to the core in its worker
// and shows what the core answers. Every rule (the checks, their order, the
// messages, the bytes) is the core's.

const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
const pending = new Map();
let nextId = 1;
worker.onmessage = (event) => {
  const { id, result, error } = event.data;
  const request = pending.get(id);
  pending.delete(id);
  if (error !== undefined) request.reject(new Error(error));
  else request.resolve(result);
};
function ask(op, ...args) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, args });
  });
}

const $ = (id) => document.getElementById(id);

// A file's bytes as far as the core may want them: a larger file is read
// only one byte past that, which the core's size checks then refuse.
const mostRead = ask('mostRead');
async function bytesRead(file) {
  return new Uint8Array(await file.slice(0, await mostRead).arrayBuffer());
}
async function bytesOf(input) {
  const file = input.files && input.files[0];
  return file ? { name: file.name, bytes: await bytesRead(file) } : null;
}

function download(bytes, name, type = 'application/octet-stream') {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Make: each message stands beside the box it concerns (the focus moves
// there), the others under the button.
const boxesWithMessages = ['tagLine', 'anWidth', 'animation', 'sound', 'button', 'loopTo',
  'soundFrame'];
function clearMakeMessages() {
  for (const id of [...boxesWithMessages.map((box) => `${box}-message`), 'make-message']) {
    $(id).textContent = '';
    $(id).classList.remove('done');
  }
  $('make-steps').replaceChildren();
}
const animationKind = () => document.querySelector('input[name="animationKind"]:checked').value;

// The sound as the browser decodes it, at the rate its file stores it when
// the core can tell (so that a WAV's samples are its own), every channel.
async function decodedSound(sound) {
  const rate = (await ask('storedRate', sound.bytes)) || 44100;
  const context = new OfflineAudioContext(1, 1, rate);
  const buffer = await context.decodeAudioData(sound.bytes.slice().buffer);
  const channels = [];
  for (let c = 0; c < buffer.numberOfChannels; c++) channels.push(buffer.getChannelData(c));
  return { rate: buffer.sampleRate, channels, encoding: sound.name };
}

$('make-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  clearMakeMessages();
  const form = {};
  for (const name of ['tagLine', 'anWidth', 'red', 'green', 'blue', 'loopTo', 'soundFrame',
    'outputName']) form[name] = $(name).value;
  for (const name of ['loop', 'reverse', 'transparent', 'oneTime']) form[name] = $(name).checked;
  const [animation, sound, button] = await Promise.all(
    [$('animation'), $('sound'), $('button')].map(bytesOf));
  form.animationName = animation ? animation.name : '';
  form.soundName = sound ? sound.name : '';
  form.buttonName = button ? button.name : '';
  let outcome;
  try {
    if (animationKind() === 'strip') {
      outcome = await ask('build', form, animation && animation.bytes, sound && sound.bytes,
        button && button.bytes);
    } else {
      let pcm = null;
      const soundProblem = sound && await ask('soundProblem', sound.bytes.length);
      if (soundProblem) {
        outcome = { kind: 'checkFailed', focus: 'sound', message: soundProblem };
      } else if (sound) {
        try {
          pcm = await decodedSound(sound);
        } catch {
          outcome = { kind: 'checkFailed', focus: 'sound',
            message: 'The sound is not one this browser can decode.' };
        }
      }
      outcome = outcome || await ask('make', form, animation && animation.bytes, pcm,
        button && button.bytes);
    }
  } catch (e) {
    $('make-message').textContent = e.message;
    return;
  }
  if (outcome.anWidth) $('anWidth').value = outcome.anWidth;
  $('make-steps').replaceChildren(...(outcome.steps || []).map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  const where = $(boxesWithMessages.includes(outcome.focus) ? `${outcome.focus}-message`
    : 'make-message');
  where.textContent = outcome.message;
  if (outcome.kind === 'built') {
    where.classList.add('done');
    download(outcome.gesture, form.outputName);
  } else if (boxesWithMessages.includes(outcome.focus)) {
    $(outcome.focus).focus();
  }
});

// The size total, as the boxes and files change.
async function updateSizeTotal() {
  const size = (input) => (input.files && input.files[0] ? input.files[0].size : 0);
  $('size-total').textContent = await ask('total', size($('animation')), size($('sound')),
    size($('button')), Boolean($('sound').files && $('sound').files.length), $('tagLine').value);
}
for (const id of ['tagLine', 'animation', 'sound', 'button'])
  $(id).addEventListener(id === 'tagLine' ? 'input' : 'change', updateSizeTotal);
updateSizeTotal();

// Open: every field, the pieces to download, the strip on the canvas and
// check's findings.
const fieldNames = [
  ['tagLine', 'Tag line'], ['anWidth', 'Frame width'], ['red', 'Red'], ['green', 'Green'],
  ['blue', 'Blue'], ['loopTo', 'Loop back to frame'], ['soundFrame', 'Sound starts on frame'],
  ['loop', 'Loop'], ['reverse', 'Reverse'], ['transparent', 'Transparent'], ['sound', 'Sound'],
  ['oneTime', 'Sound once only'],
];

function showFindings(list, problems) {
  list.replaceChildren(...(problems.length ? problems : [{ text: 'no problems found' }]).map((p) => {
    const item = document.createElement('li');
    item.textContent = p.text;
    if (p.code) item.dataset.code = p.code;
    return item;
  }));
}

async function drawStrip(gif) {
  const canvas = $('preview');
  const context = canvas.getContext('2d');
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!gif.length) return;
  try {
    const picture = await createImageBitmap(new Blob([gif], { type: 'image/gif' }));
    canvas.width = picture.width;
    canvas.height = picture.height;
    context.drawImage(picture, 0, 0);
  } catch {
    // A strip the browser can't decode: check's findings say why.
  }
}

// The preview: the frame view plays the gesture as the desktop's "Test !"
// does, frame by frame on the core's timeline (which frame shows for how
// long, when the sound starts). The clock is the page's own, or, for tests,
// one moved by hand (window.mimecraftPreview).
const preview = { run: null, strip: null, wav: null, start: 0, manualMs: null, nextSound: 0,
  soundsStarted: [], audio: null, sound: null, source: null, frame: 0 };

function frameAt(run, ms) {
  let at = 0;
  for (const shown of run.frames) {
    if (shown.durationMs === 0 || ms < at + shown.durationMs) return shown.frame;
    at += shown.durationMs;
  }
  return run.frames.length ? run.frames[run.frames.length - 1].frame : 0;
}

function drawFrame(frame) {
  const canvas = $('frame-view');
  const context = canvas.getContext('2d');
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!preview.strip) return;
  const width = preview.run.frameWidth;
  context.drawImage(preview.strip, frame * width, 0, width, preview.strip.height, 0, 0, width,
    preview.strip.height);
  preview.frame = frame;
  canvas.setAttribute('aria-label', `The frame on show: frame ${frame}`);
}

async function playSound(at) {
  preview.soundsStarted.push(at);
  if (preview.manualMs !== null || !preview.wav) return;
  try {
    preview.audio = preview.audio || new AudioContext();
    preview.sound = preview.sound || await preview.audio.decodeAudioData(preview.wav.slice().buffer);
    if (preview.source) preview.source.stop();
    preview.source = preview.audio.createBufferSource();
    preview.source.buffer = preview.sound;
    preview.source.connect(preview.audio.destination);
    preview.source.start();
  } catch {
    // A sound the browser can't play: the frames play on.
  }
}

function previewTick() {
  const run = preview.run;
  const ms = preview.manualMs !== null ? preview.manualMs : performance.now() - preview.start;
  if (frameAt(run, ms) !== preview.frame) drawFrame(frameAt(run, ms));
  while (preview.nextSound < run.soundStartsMs.length && run.soundStartsMs[preview.nextSound] <= ms)
    playSound(run.soundStartsMs[preview.nextSound++]);
  const total = run.frames.reduce((sum, shown) => sum + shown.durationMs, 0);
  if (preview.manualMs === null && ms < total) requestAnimationFrame(previewTick);
}

function startPreview() {
  if (!preview.run || !preview.run.frames) return;
  preview.start = performance.now();
  if (preview.manualMs !== null) preview.manualMs = 0;
  preview.nextSound = 0;
  preview.soundsStarted = [];
  drawFrame(preview.run.frames[0].frame);
  previewTick();
}
$('test-button').addEventListener('click', startPreview);

window.mimecraftPreview = {
  useManualClock() { preview.manualMs = 0; },
  advance(ms) { preview.manualMs += ms; previewTick(); },
  soundsStarted: () => preview.soundsStarted.slice(),
};

async function loadPreview(gesture, bytes) {
  preview.run = null;
  preview.strip = null;
  preview.sound = null;
  preview.wav = gesture && gesture.wav.length ? gesture.wav : null;
  $('test-button').disabled = true;
  $('preview-message').textContent = '';
  drawFrame(0);
  if (!gesture) return;
  const run = await ask('preview', bytes);
  if (run.message !== undefined) {
    $('preview-message').textContent = run.message;
    return;
  }
  try {
    preview.strip = await createImageBitmap(new Blob([gesture.animation], { type: 'image/gif' }));
  } catch {
    return; // a strip the browser can't decode: check's findings say why
  }
  preview.run = run;
  $('frame-view').width = Math.max(1, run.frameWidth);
  $('frame-view').height = Math.max(1, preview.strip.height);
  drawFrame(0);
  $('test-button').disabled = false;
}

let opened = null; // the gesture open: {name, bytes}
$('export-gif').addEventListener('click', async () => {
  $('export-message').textContent = '';
  const animated = await ask('animate', opened.bytes);
  if (animated.message !== undefined) {
    $('export-message').textContent = animated.message;
    return;
  }
  $('export-message').textContent = animated.notes.join('\n');
  download(animated.gif, `${opened.name.replace(/\.vpa$/i, '')}.gif`, 'image/gif');
});

$('open-file').addEventListener('change', async () => {
  const chosen = await bytesOf($('open-file'));
  delete document.body.dataset.opened;
  opened = null;
  $('export-gif').hidden = true;
  $('export-message').textContent = '';
  $('open-message').textContent = '';
  $('open-fields').replaceChildren();
  $('open-pieces').replaceChildren();
  $('open-findings').replaceChildren();
  if (!chosen) return;
  const stem = chosen.name.replace(/\.vpa$/i, '');
  const [gesture, problems] = await Promise.all([ask('open', chosen.bytes),
    ask('check', chosen.bytes)]);
  showFindings($('open-findings'), problems);
  if (!gesture) {
    $('open-message').textContent = problems.length ? problems[0].text : '';
    await loadPreview(null);
    return;
  }
  $('open-fields').replaceChildren(...fieldNames.flatMap(([key, label]) => {
    const term = document.createElement('dt');
    term.textContent = label;
    const value = document.createElement('dd');
    value.dataset.field = key;
    const v = gesture[key];
    value.textContent = typeof v === 'boolean' ? (v ? 'yes' : 'no') : String(v);
    return [term, value];
  }));
  const pieces = [['button', `${stem}_button.gif`, 'image/gif'],
    ['animation', `${stem}_animation.gif`, 'image/gif'], ['wav', `${stem}_sound.wav`, 'audio/wav']];
  $('open-pieces').replaceChildren(...pieces.filter(([key]) => gesture[key].length)
    .map(([key, name, type]) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `Download ${name}`;
      button.addEventListener('click', () => download(gesture[key], name, type));
      item.append(button);
      return item;
    }));
  opened = chosen;
  $('export-gif').hidden = false;
  await drawStrip(gesture.animation);
  await loadPreview(gesture, chosen.bytes);
  document.body.dataset.opened = chosen.name;
});

// Check: one row per file, for files chosen, a folder chosen, or files and
// folders dropped (every .vpa inside a folder, however deep).
async function checkFiles(files) {
  const body = $('check-table').tBodies[0];
  body.replaceChildren();
  for (const file of files) {
    const problems = await ask('check', await bytesRead(file));
    const row = body.insertRow();
    row.insertCell().textContent = file.webkitRelativePath || file.path || file.name;
    const cell = row.insertCell();
    cell.textContent = problems.length ? problems.map((p) => p.text).join('\n') : 'no problems found';
    cell.style.whiteSpace = 'pre-line';
  }
  document.body.dataset.checked = String(files.length);
}
const isGesture = (file) => /\.vpa$/i.test(file.name);
$('check-files').addEventListener('change', () => checkFiles([...$('check-files').files]));
$('check-folder').addEventListener('change',
  () => checkFiles([...$('check-folder').files].filter(isGesture)));

function entryFiles(entry, into) {
  if (entry.isFile) {
    return new Promise((resolve) => entry.file((file) => {
      if (isGesture(file)) into.push(Object.assign(file, { path: entry.fullPath.slice(1) }));
      resolve();
    }, resolve));
  }
  const reader = entry.createReader();
  return new Promise((resolve) => {
    const more = () => reader.readEntries(async (entries) => {
      if (!entries.length) return resolve();
      await Promise.all(entries.map((e) => entryFiles(e, into)));
      more();
    }, resolve);
    more();
  });
}
const checkDrop = $('check-drop');
checkDrop.addEventListener('dragover', (event) => event.preventDefault());
checkDrop.addEventListener('drop', async (event) => {
  event.preventDefault();
  const files = [];
  const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry())
    .filter(Boolean);
  await Promise.all(entries.map((entry) => entryFiles(entry, files)));
  files.sort((a, b) => a.path.localeCompare(b.path));
  await checkFiles(files);
});

// Once loaded, the page works offline.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js');

document.body.dataset.ready = 'true';
