// SPDX-License-Identifier: GPL-3.0-or-later
// The browser page in headless Chromium beside mimecraft-cli: the page's
// gesture is byte for byte the command-line tool's for the same inputs and
// settings (built from a film strip as 'build' does, or made from any GIF, a
// picture and a sound as 'make' does), a failed build shows the tool's
// message beside its box, opening a gesture fills its fields and exports the
// tool's animated GIF, a malformed GIF or gesture gives its message and the
// page goes on working.
//   node page_test.mjs PAGE_FOLDER MIMECRAFT_CLI
// CHROMIUM names the browser (default: Debian's chromium).
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, truncateSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { servePage } from './page_server.mjs';

const [pageFolder, cli] = process.argv.slice(2);
if (!pageFolder || !cli) {
  console.error('usage: node page_test.mjs PAGE_FOLDER MIMECRAFT_CLI');
  process.exit(2);
}

const { server, address } = await servePage(pageFolder);

// Fixtures: a strip of three 20-pixel frames, a button, a short sound, and a
// file that begins like a GIF and isn't one.
const work = mkdtempSync(join(tmpdir(), 'mimecraft-page-'));
const at = (name) => join(work, name);
execFileSync('convert', ['-size', '20x20', 'xc:red', 'xc:lime', 'xc:blue', '+append', at('strip.gif')]);
execFileSync('convert', ['-size', '20x20', 'xc:yellow', at('button.gif')]);
execFileSync('sox', ['-n', '-r', '11025', '-b', '8', '-c', '1', at('sound.wav'), 'synth', '0.1',
  'sine', '440']);
writeFileSync(at('broken.gif'), Buffer.from('GIF89a\x14\x00\x14\x00 not a picture', 'latin1'));
// A sound file one byte larger than the page decodes (64 MiB), sparse.
writeFileSync(at('huge.wav'), '');
truncateSync(at('huge.wav'), 64 * 1024 * 1024 + 1);
// For make: animated GIFs (one with transparent pixels), a PNG button, and
// WAVs of other rates and channels. The browser decodes a WAV of floats to
// the very samples libsndfile reads (integer samples it scales by another
// factor), so those are the ones compared byte for byte.
execFileSync('convert', ['-delay', '10', '-size', '30x24', 'xc:orange', 'xc:navy', 'xc:teal',
  'xc:gold', at('animated.gif')]);
execFileSync('convert', ['-delay', '20', '-size', '16x16', 'xc:none', '-fill', 'red', '-draw',
  'circle 8,8 8,3', '(', '-size', '16x16', 'xc:none', '-fill', 'blue', '-draw', 'rectangle 2,2 12,12',
  ')', '-dispose', 'background', at('clear.gif')]);
execFileSync('convert', ['-size', '40x30', 'gradient:yellow-purple', at('button.png')]);
const floats = ['-e', 'floating-point', '-b', '32'];
execFileSync('sox', ['-n', '-r', '11025', ...floats, '-c', '1', at('mono.wav'), 'synth', '0.2',
  'sine', '440']);
execFileSync('sox', ['-n', '-r', '22050', ...floats, '-c', '2', at('stereo.wav'), 'synth', '0.3',
  'sine', '300', 'sine', '500']);
execFileSync('sox', ['-n', '-r', '44100', ...floats, '-c', '1', at('long.wav'), 'synth', '4',
  'sine', '440']);

// The cases: the boxes as typed (the tool's options by the same names) and
// the files chosen. Success cases compare bytes; failures compare messages.
const cases = [
  { name: 'plain', tagLine: 'Hello', anWidth: '20', animation: 'strip.gif', button: 'button.gif' },
  { name: 'sound and options', tagLine: 'Wave at me', anWidth: '20', animation: 'strip.gif',
    button: 'button.gif', sound: 'sound.wav', red: '255', green: '0', blue: '128', loopTo: '1',
    soundFrame: '2', loop: true, transparent: true },
  { name: 'code page and the rest', tagLine: 'Café à 5 €', anWidth: '20', animation: 'strip.gif',
    button: 'button.gif', sound: 'sound.wav', reverse: true, oneTime: true, loopTo: '3' },
  { name: 'no tag line', tagLine: '', anWidth: '20', animation: 'strip.gif', button: 'button.gif',
    focus: 'tagLine' },
  { name: 'no frame width', tagLine: 'Hi', anWidth: '', animation: 'strip.gif',
    button: 'button.gif', focus: 'anWidth' },
  { name: 'malformed GIF', tagLine: 'Hi', anWidth: '20', animation: 'broken.gif',
    button: 'button.gif' },
  // Made as 'make' makes them: the strip, the button and the sound too.
  { name: 'make: GIF, PNG button, sound', kind: 'gif', tagLine: 'Made', animation: 'animated.gif',
    button: 'button.png', sound: 'mono.wav' },
  { name: 'make: button from the first frame, stereo sound, options', kind: 'gif',
    tagLine: 'Ça va', animation: 'animated.gif', sound: 'stereo.wav', loop: true, loopTo: '2',
    soundFrame: '3', oneTime: true },
  { name: 'make: transparent pixels give the colour', kind: 'gif', tagLine: 'Clear',
    animation: 'clear.gif', button: 'button.gif', reverse: true },
  { name: 'make: a colour typed is kept', kind: 'gif', tagLine: 'Clear', animation: 'clear.gif',
    red: '1', green: '2', blue: '3' },
  { name: 'make: a long sound is fitted', kind: 'gif', tagLine: 'Long', animation: 'animated.gif',
    sound: 'long.wav' },
  { name: 'make: malformed GIF', kind: 'gif', tagLine: 'Hi', animation: 'broken.gif',
    focus: 'animation' },
  { name: 'make: malformed button', kind: 'gif', tagLine: 'Hi', animation: 'animated.gif',
    button: 'broken.gif', focus: 'button' },
  { name: 'make: loop-back past the last frame', kind: 'gif', tagLine: 'Hi',
    animation: 'animated.gif', loopTo: '9', loop: true, focus: 'loopTo' },
  { name: 'make: no tag line', kind: 'gif', tagLine: '', animation: 'animated.gif',
    focus: 'tagLine' },
];
const texts = ['tagLine', 'anWidth', 'red', 'green', 'blue', 'loopTo', 'soundFrame'];
const boxes = { loop: '--loop', reverse: '--reverse', transparent: '--transparent',
  oneTime: '--one-time' };
const optionOf = { tagLine: '--tag', anWidth: '--width', red: '--red', green: '--green',
  blue: '--blue', loopTo: '--loop-to', soundFrame: '--sound-frame', animation: '--animation',
  button: '--button', sound: '--sound' };

const makeOptionOf = { ...optionOf, animation: '--from' };

function cliBuild(c) {
  const output = at(`${c.name.replace(/[ :,]/g, '_')}.vpa`);
  const make = c.kind === 'gif';
  const args = [make ? 'make' : 'build'];
  for (const key of [...texts, 'animation', 'button', 'sound']) {
    if (c[key] === undefined || (make && key === 'anWidth')) continue;
    args.push(`${(make ? makeOptionOf : optionOf)[key]}=${texts.includes(key) ? c[key] : at(c[key])}`);
  }
  for (const [key, option] of Object.entries(boxes)) if (c[key]) args.push(option);
  args.push(output);
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  return { status: run.status, stderr: run.stderr.trim(), output };
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'] });
let failures = 0;
async function step(name, body) {
  try {
    await body();
    console.log(`PASS ${name}`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

try {
  let page = await browser.newPage({ acceptDownloads: true });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');

  async function makeOnPage(c) {
    await page.check(c.kind === 'gif' ? '#kind-gif' : '#kind-strip');
    for (const key of texts) await page.fill(`#${key}`, c[key] ?? '');
    for (const key of Object.keys(boxes)) await page.setChecked(`#${key}`, Boolean(c[key]));
    await page.fill('#outputName', 'made.vpa');
    for (const key of ['animation', 'button', 'sound'])
      await page.setInputFiles(`#${key}`, c[key] ? at(c[key]) : []);
  }

  for (const c of cases) {
    await step(`make: ${c.name}`, async () => {
      const native = cliBuild(c);
      await makeOnPage(c);
      if (native.status === 0) {
        const [download] = await Promise.all([page.waitForEvent('download'),
          page.click('#make-button')]);
        assert.equal(download.suggestedFilename(), 'made.vpa');
        const made = readFileSync(await download.path());
        assert.ok(made.equals(readFileSync(native.output)), 'the page wrote other bytes');
      } else {
        await page.click('#make-button');
        const where = c.focus ? `#${c.focus}-message` : '#make-message';
        await page.waitForFunction((w) => document.querySelector(w).textContent !== '', where);
        const shown = (await page.textContent(where)).replace(/\r\n/g, '\n').trim();
        assert.ok(shown.length > 0 && native.stderr.endsWith(shown),
          `page "${shown}", tool "${native.stderr}"`);
        if (c.focus) assert.equal(await page.evaluate(() => document.activeElement.id), c.focus);
      }
    });
  }

  // The browser decodes a sound whole: a file larger than the core's sources
  // may be is refused by its size, beside its box, before it is decoded.
  await step('make: a sound file too large to decode is refused by its size', async () => {
    await makeOnPage({ kind: 'gif', tagLine: 'Hi', animation: 'animated.gif', sound: 'huge.wav' });
    await page.click('#make-button');
    await page.waitForFunction(() => document.querySelector('#sound-message').textContent !== '');
    assert.equal(await page.textContent('#sound-message'), 'The sound file is too big.');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'sound');
  });

  const sample = at('sound_and_options.vpa');
  await step('open: every field filled, no findings', async () => {
    await page.setInputFiles('#open-file', sample);
    await page.waitForSelector('#open-fields dd');
    const fields = await page.$$eval('#open-fields dd',
      (dds) => Object.fromEntries(dds.map((d) => [d.dataset.field, d.textContent])));
    assert.deepEqual(fields, { tagLine: 'Wave at me', anWidth: '20', red: '255', green: '0',
      blue: '128', loopTo: '1', soundFrame: '2', loop: 'yes', reverse: 'no', transparent: 'yes',
      sound: 'yes', oneTime: 'no' });
    assert.equal(await page.$$eval('#open-pieces button', (b) => b.length), 3);
    assert.equal(await page.textContent('#open-findings'), 'no problems found');
  });

  // A gesture cut short in its settings can't be opened: check's words say
  // why. One cut short in a piece opens, with the fault among the findings.
  const firstProblem = (file) => spawnSync(cli, ['check', file], { encoding: 'utf8' })
    .stdout.split('\n')[0].slice(file.length + 2);
  await step('open: a malformed gesture gives check\'s message, then a sound one opens', async () => {
    const whole = readFileSync(sample);
    writeFileSync(at('short.vpa'), whole.subarray(0, 30));
    const first = firstProblem(at('short.vpa'));
    assert.ok(first.length > 0, 'the tool found nothing wrong');
    await page.setInputFiles('#open-file', at('short.vpa'));
    await page.waitForFunction(() => document.querySelector('#open-message').textContent !== '');
    assert.equal(await page.textContent('#open-message'), first);
    assert.equal(await page.$$eval('#open-fields dd', (d) => d.length), 0);
    await page.setInputFiles('#open-file', sample);
    await page.waitForSelector('#open-fields dd');
    assert.equal(await page.textContent('#open-message'), '');
  });

  await step('open: a piece cut short opens, its fault among the findings', async () => {
    const whole = readFileSync(sample);
    writeFileSync(at('cut.vpa'), whole.subarray(0, whole.length - 40));
    await page.setInputFiles('#open-file', at('cut.vpa'));
    await page.waitForFunction(() => document.querySelector('#open-findings li')?.dataset.code);
    assert.equal(await page.textContent('#open-findings li'), firstProblem(at('cut.vpa')));
    assert.equal(await page.$eval('#open-fields dd[data-field="tagLine"]', (d) => d.textContent),
      'Wave at me');
  });

  await step('open: export as animated GIF gives the tool\'s GIF', async () => {
    for (const name of ['sound_and_options.vpa',
      'make__button_from_the_first_frame__stereo_sound__options.vpa']) {
      await page.setInputFiles('#open-file', at(name));
      await page.waitForSelector('#export-gif:not([hidden])');
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.click('#export-gif')]);
      assert.equal(download.suggestedFilename(), name.replace(/\.vpa$/, '.gif'));
      const native = spawnSync(cli, ['animate', at(name), at(`${name}.gif`)]);
      assert.equal(native.status, 0);
      assert.ok(readFileSync(await download.path()).equals(readFileSync(at(`${name}.gif`))),
        `${name}: the page exported another GIF`);
    }
  });

  // The strip is red, lime and blue frames. Forward a frame each 200 ms,
  // resting on the last; reversing, back a frame each 250 ms from there.
  await step('preview: the frame view shows the right frame at the host\'s pace', async () => {
    const colours = { red: [255, 0, 0], lime: [0, 255, 0], blue: [0, 0, 255] };
    const runs = [
      ['plain.vpa', [[0, 'red'], [199, 'red'], [200, 'lime'], [400, 'blue'], [2000, 'blue']]],
      ['code_page_and_the_rest.vpa', [[0, 'red'], [200, 'lime'], [400, 'blue'], [649, 'blue'],
        [650, 'lime'], [899, 'lime'], [900, 'red'], [3000, 'red']]],
    ];
    await page.evaluate(() => window.mimecraftPreview.useManualClock());
    for (const [name, expected] of runs) {
      await page.setInputFiles('#open-file', at(name));
      await page.waitForFunction((n) => document.body.dataset.opened === n, name);
      await page.click('#test-button');
      let now = 0;
      for (const [ms, colour] of expected) {
        await page.evaluate((d) => window.mimecraftPreview.advance(d), ms - now);
        now = ms;
        const pixel = await page.$eval('#frame-view', (c) =>
          [...c.getContext('2d').getImageData(c.width / 2, c.height / 2, 1, 1).data].slice(0, 3));
        assert.deepEqual(pixel, colours[colour], `${name} at ${ms} ms`);
      }
    }
    // With a sound and the loop, the sound starts with "Test !" and again
    // with each replay from frame 0.
    await page.setInputFiles('#open-file', sample);
    await page.waitForFunction((n) => document.body.dataset.opened === n, 'sound_and_options.vpa');
    await page.click('#test-button');
    await page.evaluate(() => window.mimecraftPreview.advance(60000));
    const sounds = await page.evaluate(() => window.mimecraftPreview.soundsStarted());
    assert.ok(sounds.length > 1 && sounds[0] === 0, `sound starts ${sounds}`);
  });

  await step('make: the size total follows the files and the tag line', async () => {
    await makeOnPage(cases[1]);
    const sizes = ['strip.gif', 'sound.wav', 'button.gif']
      .map((f) => readFileSync(at(f)).length).reduce((a, b) => a + b);
    await page.fill('#tagLine', 'Hi');
    await page.waitForFunction((t) => document.querySelector('#size-total').textContent === t,
      `Total  ${sizes + 52 + 4}`);
    await page.setInputFiles('#sound', []);
    await page.waitForFunction((t) => document.querySelector('#size-total').textContent === t,
      `Total  ${sizes - readFileSync(at('sound.wav')).length + 48 + 4}`);
  });

  // The gestures of the fuzzers' seeds: whole ones and ones broken in each
  // part (cut in the settings or a piece, lengths past the end, another
  // version, a sound too short).
  const seeds = fileURLToPath(new URL('../../fuzz/corpus/', import.meta.url));
  const seedGestures = readdirSync(seeds).filter((name) => name.endsWith('.vpa')).sort()
    .map((name) => join(seeds, name));
  await step('check: one row per file with the tool\'s problems', async () => {
    const files = [sample, at('cut.vpa'), at('short.vpa'), at('strip.gif'), ...seedGestures];
    await page.setInputFiles('#check-files', files);
    await page.waitForFunction((n) => document.querySelectorAll('#check-table tbody tr').length === n,
      files.length);
    const rows = await page.$$eval('#check-table tbody tr',
      (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
    for (const [i, file] of files.entries()) {
      const check = spawnSync(cli, ['check', file], { encoding: 'utf8' });
      const problems = check.stdout.split('\n').filter(Boolean)
        .map((line) => line.slice(file.length + 2));
      assert.equal(rows[i][1], problems.length ? problems.join('\n') : 'no problems found');
    }
  });

  await step('every control has a name a screen reader reads', async () => {
    const unnamed = await page.$$eval('input, button, canvas, output, table, ul[id], dl', (all) =>
      all.filter((e) => !(e.labels && e.labels.length) && !e.getAttribute('aria-label')
        && !e.getAttribute('aria-labelledby')
        && !(e.tagName === 'BUTTON' && e.textContent.trim())).map((e) => e.id || e.outerHTML));
    assert.deepEqual(unnamed, []);
  });

  await step('check: a folder chosen gives a row for each gesture inside it', async () => {
    const folder = at('folder');
    mkdirSync(join(folder, 'inner'), { recursive: true });
    copyFileSync(sample, join(folder, 'a.vpa'));
    copyFileSync(at('cut.vpa'), join(folder, 'inner', 'b.vpa'));
    copyFileSync(at('strip.gif'), join(folder, 'inner', 'strip.gif'));
    await page.setInputFiles('#check-folder', folder);
    await page.waitForFunction(() => document.body.dataset.checked === '2');
    const rows = await page.$$eval('#check-table tbody tr',
      (trs) => trs.map((tr) => tr.cells[0].textContent).sort());
    assert.deepEqual(rows, ['folder/a.vpa', 'folder/inner/b.vpa']);
  });

  await step('the page stays usable after bad input: a sound build still downloads', async () => {
    await makeOnPage(cases[0]);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#make-button')]);
    assert.ok(readFileSync(await download.path()).equals(readFileSync(cliBuild(cases[0]).output)));
    assert.deepEqual(pageErrors, []);
  });
  // Once loaded, the page works offline: its service worker keeps its files.
  await step('offline: reloaded with no network, the page still makes a gesture', async () => {
    const context = await browser.newContext({ acceptDownloads: true });
    const offline = await context.newPage();
    await offline.goto(address);
    await offline.waitForSelector('body[data-ready="true"]');
    await offline.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange',
          resolve));
    });
    await context.setOffline(true);
    await offline.reload();
    await offline.waitForSelector('body[data-ready="true"]');
    page = offline;
    await makeOnPage(cases[0]);
    const [download] = await Promise.all([offline.waitForEvent('download'),
      offline.click('#make-button')]);
    assert.ok(readFileSync(await download.path()).equals(readFileSync(cliBuild(cases[0]).output)));
    const manifest = await offline.evaluate(async () =>
      (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
    assert.equal(manifest.display, 'standalone');
    await context.close();
  });
  // Installable as an app: the browser finds nothing missing (a profile of
  // its own, as a user's browser has: a throwaway context counts as
  // incognito, where nothing is installed).
  await step('installable: the browser finds nothing in the way of installing the page', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'mimecraft-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
      const installed = await context.newPage();
      await installed.goto(address);
      await installed.waitForSelector('body[data-ready="true"]');
      await installed.evaluate(async () => { await navigator.serviceWorker.ready; });
      const cdp = await context.newCDPSession(installed);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
