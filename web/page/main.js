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

async function bytesOf(input) {
  const file = input.files && input.files[0];
  return file ? { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) } : null;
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
      if (sound) {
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
});

// Check: one row per file.
$('check-files').addEventListener('change', async () => {
  const body = $('check-table').tBodies[0];
  body.replaceChildren();
  for (const file of $('check-files').files) {
    const problems = await ask('check', new Uint8Array(await file.arrayBuffer()));
    const row = body.insertRow();
    row.insertCell().textContent = file.name;
    const cell = row.insertCell();
    cell.textContent = problems.length ? problems.map((p) => p.text).join('\n') : 'no problems found';
    cell.style.whiteSpace = 'pre-line';
  }
});

document.body.dataset.ready = 'true';
