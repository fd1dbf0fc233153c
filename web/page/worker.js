// SPDX-License-Identifier: GPL-3.0-or-later
// The core runs here, apart from the page, so that the page never waits on
// it. Each request is {id, op, args}; each answer {id, result} or {id, error}.
import createCore from './mimecraft-core.js';

let core = createCore();

const operations = {
  build: (c, [form, animation, sound, button]) => c.buildGesture(form, animation, sound, button),
  open: (c, [file]) => c.openGesture(file),
  check: (c, [file]) => c.checkGesture(file),
  make: (c, [form, animation, sound, button]) => c.makeGesture(form, animation, sound, button),
  storedRate: (c, [file]) => c.storedSampleRate(file),
  animate: (c, [file]) => c.animatedGesture(file),
  total: (c, args) => c.sizeTotalText(...args),
  preview: (c, [file]) => c.previewOf(file),
  mostRead: (c) => c.mostReadOfFile(),
  soundProblem: (c, [length]) => c.soundFileProblem(length),
};

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const c = await core;
    self.postMessage({ id, result: operations[op](c, args) });
  } catch (e) {
    // The core stopped (out of memory, a trap): its memory can't be trusted
    // any more, so the next request gets a fresh one.
    core = createCore();
    self.postMessage({ id, error: String(e && e.message ? e.message : e) });
  }
};
