// SPDX-License-Identifier: GPL-3.0-or-later
// The page served as a static host serves it, plain files with no special
// headers, on 127.0.0.1 at a free port: for the page's test, its pictures
// and its benchmark.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

export const pageTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml' };

// Serves `pageFolder`; returns the server (to close) and the page's address.
export async function servePage(pageFolder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    try {
      const body = readFileSync(join(pageFolder, path === '/' ? 'index.html' : path));
      response.writeHead(200, { 'Content-Type': pageTypes[extname(path)] || 'text/html' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, address: `http://127.0.0.1:${server.address().port}/` };
}
