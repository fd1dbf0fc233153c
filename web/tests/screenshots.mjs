// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the page for the documentation, light and dark: the Make form
// filled in with a message beside its box, a gesture opened with its preview
// on its third frame, and two files checked.
//   node screenshots.mjs PAGE_FOLDER MIMECRAFT_CLI OUTPUT_FOLDER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { servePage } from './page_server.mjs';

const [pageFolder, cli, output] = process.argv.slice(2);
const { server, address } = await servePage(pageFolder);

const work = mkdtempSync(join(tmpdir(), 'mimecraft-shots-'));
const at = (name) => join(work, name);
execFileSync('convert', ['-size', '20x20', 'xc:tomato', 'xc:gold', 'xc:seagreen', 'xc:royalblue',
  '+append', at('wave.gif')]);
execFileSync('convert', ['-size', '20x20', 'xc:gold', at('button.gif')]);
execFileSync(cli, ['build', '--tag=Wave', '--width=20', `--animation=${at('wave.gif')}`,
  `--button=${at('button.gif')}`, '--loop', at('wave.vpa')]);
writeFileSync(at('broken.vpa'), readFileSync(at('wave.vpa')).subarray(0, 30));
execFileSync('convert', ['-delay', '20', '-size', '24x24', 'xc:tomato', 'xc:gold', 'xc:seagreen',
  at('animated.gif')]);
writeFileSync(at('broken.png'), readFileSync(at('button.gif')).subarray(0, 20));

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'] });
try {
  for (const scheme of ['light', 'dark']) {
    const page = await browser.newPage({ colorScheme: scheme, viewport: { width: 900, height: 800 } });
    await page.goto(address);
    await page.waitForSelector('body[data-ready="true"]');
    await page.fill('#tagLine', 'Wave');
    await page.setInputFiles('#animation', at('animated.gif'));
    await page.setInputFiles('#button', at('broken.png'));
    await page.click('#make-button');
    await page.waitForFunction(() => document.querySelector('#button-message').textContent);
    await page.evaluate(() => window.mimecraftPreview.useManualClock());
    await page.setInputFiles('#open-file', at('wave.vpa'));
    await page.waitForFunction(() => document.body.dataset.opened === 'wave.vpa');
    await page.click('#test-button');
    await page.evaluate(() => window.mimecraftPreview.advance(400));
    await page.setInputFiles('#check-files', [at('wave.vpa'), at('broken.vpa')]);
    await page.waitForFunction(() => document.querySelectorAll('#check-table tbody tr').length === 2);
    await page.screenshot({ path: join(output, `web-page-${scheme}.png`), fullPage: true });
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
