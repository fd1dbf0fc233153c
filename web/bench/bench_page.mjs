// SPDX-License-Identifier: GPL-3.0-or-later
// The page beside mimecraft-cli on the same machine: the time to make the
// largest gesture (an animated GIF made into a strip that must be fitted, a
// long sound fitted, a button) in the page, from the click to the download,
// against a whole `mimecraft-cli make` process; and the page's transfer
// size, each file compressed as a static host compresses it (gzip -9).
//   node bench_page.mjs PAGE_FOLDER MIMECRAFT_CLI [RUNS]
// CHROMIUM names the browser (default: Debian's chromium).
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { pageTypes, servePage } from '../tests/page_server.mjs';

const [pageFolder, cli, runsText] = process.argv.slice(2);
if (!pageFolder || !cli) {
  console.error('usage: node bench_page.mjs PAGE_FOLDER MIMECRAFT_CLI [RUNS]');
  process.exit(2);
}
const runs = Number(runsText || 5);

const { server, address } = await servePage(pageFolder);

// The largest gesture: 60 frames of 120 x 90 pixels of moving noise (far
// more than a strip holds, so the strip is fitted), 7.5 s of sound, a PNG.
const work = mkdtempSync(join(tmpdir(), 'mimecraft-bench-'));
const at = (name) => join(work, name);
execFileSync('convert', ['-size', '120x90', 'xc:', '+noise', 'Random', '-duplicate', '59',
  '-delay', '10', '-colors', '200', at('large.gif')]);
execFileSync('convert', ['-size', '64x64', 'plasma:', at('button.png')]);
execFileSync('sox', ['-n', '-r', '44100', '-e', 'floating-point', '-b', '32', '-c', '2',
  at('sound.wav'), 'synth', '7.5', 'pinknoise']);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const native = [];
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  const run = spawnSync(cli, ['make', at('native.vpa'), '--force', '--quiet', '--tag=Largest',
    `--from=${at('large.gif')}`, `--button=${at('button.png')}`, `--sound=${at('sound.wav')}`]);
  native.push(Number(process.hrtime.bigint() - start) / 1e6);
  if (run.status !== 0) throw new Error(`mimecraft-cli make failed: ${run.stderr}`);
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'] });
const inPage = [];
let same = false;
try {
  const page = await browser.newPage({ acceptDownloads: true });
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');
  await page.check('#kind-gif');
  await page.fill('#tagLine', 'Largest');
  await page.setInputFiles('#animation', at('large.gif'));
  await page.setInputFiles('#button', at('button.png'));
  await page.setInputFiles('#sound', at('sound.wav'));
  for (let i = 0; i <= runs; i++) {
    const start = Date.now();
    const [download] = await Promise.all([page.waitForEvent('download'),
      page.click('#make-button')]);
    const path = await download.path();
    if (i > 0) inPage.push(Date.now() - start); // the first run warms the module up
    same = readFileSync(path).equals(readFileSync(at('native.vpa')));
  }
} finally {
  await browser.close();
  server.close();
}

const gesture = statSync(at('native.vpa')).size;
console.log(`Largest gesture: ${gesture} bytes (strip fitted from 60 frames of 120 x 90, 7.5 s of sound), `
  + `the page's bytes ${same ? 'the same as' : 'OTHER THAN'} mimecraft-cli's`);
console.log(`make, median of ${runs}: page ${median(inPage).toFixed(0)} ms (click to download), `
  + `mimecraft-cli ${median(native).toFixed(0)} ms (whole process): `
  + `${(median(inPage) / median(native)).toFixed(2)}x`);

let raw = 0;
let compressed = 0;
for (const name of readdirSync(pageFolder)) {
  const path = join(pageFolder, name);
  if (!statSync(path).isFile() || !(extname(name) in pageTypes)) continue;
  const bytes = readFileSync(path);
  raw += bytes.length;
  compressed += gzipSync(bytes, { level: 9 }).length;
  if (name.startsWith('mimecraft-core'))
    console.log(`  ${name}: ${(bytes.length / 1024).toFixed(0)} KB, `
      + `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KB compressed`);
}
console.log(`The page's transfer: ${(raw / 1024).toFixed(0)} KB, ${(compressed / 1024).toFixed(0)} KB `
  + 'compressed (gzip -9), WebAssembly included');
rmSync(work, { recursive: true, force: true });
