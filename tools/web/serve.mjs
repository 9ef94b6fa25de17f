// Serves the web build on 127.0.0.1: node tools/web/serve.mjs SITE_DIR [PORT]  (PORT 0: any free one).
// The browser test imports serve() to run its own copy.
//
// Only files inside the site are served, after following links: a path with a NUL byte, a bad escape, or one
// that leads (by "..", or through a symbolic link) outside the site is refused, and a file that cannot be read
// ends only its own request. Every answer carries an ETag and Last-Modified and says no-cache, so a browser
// asks again each time and gets a short 304 while the file is unchanged.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.script': 'text/plain; charset=utf-8',
};

function refuse(res, status, text) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(text);
}

// The real path of the file a request names, or a status to refuse it with.
async function resolveFile(realRoot, rawUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(rawUrl, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  if (pathname.includes('\0')) return { status: 400 };
  let file = path.join(realRoot, pathname);
  const inside = (p) => p === realRoot || p.startsWith(realRoot + path.sep);
  if (!inside(file)) return { status: 403 };
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch {
    return { status: 404 };
  }
  if (!inside(real)) return { status: 403 };
  let st = await fs.promises.stat(real);
  if (st.isDirectory()) {
    try {
      real = await fs.promises.realpath(path.join(real, 'index.html'));
    } catch {
      return { status: 404 };
    }
    if (!inside(real)) return { status: 403 };
    st = await fs.promises.stat(real);
  }
  if (!st.isFile()) return { status: 404 };
  return { file: real, st };
}

async function answer(realRoot, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.setHeader('Allow', 'GET, HEAD');
    refuse(res, 405, 'method not allowed');
    return;
  }
  const found = await resolveFile(realRoot, req.url);
  if (found.status) {
    refuse(res, found.status, found.status === 404 ? 'not found' : found.status === 403 ? 'forbidden' : 'bad request');
    return;
  }
  const { file, st } = found;
  const etag = `W/"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
  const modified = new Date(Math.floor(st.mtimeMs / 1000) * 1000);
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: etag,
    'Last-Modified': modified.toUTCString(),
  };
  const ifNone = req.headers['if-none-match'];
  const ifSince = Date.parse(req.headers['if-modified-since'] || '');
  const fresh = ifNone !== undefined
    ? ifNone.split(',').map((t) => t.trim()).some((t) => t === '*' || t.replace(/^W\//, '') === etag.slice(2))
    : !Number.isNaN(ifSince) && modified.getTime() <= ifSince;
  if (fresh) {
    res.writeHead(304, headers).end();
    return;
  }
  if (req.method === 'HEAD') {
    res.writeHead(200, { ...headers, 'Content-Length': st.size }).end();
    return;
  }
  // Opened before the answer starts, so that a file that cannot be read is a 500, not a broken 200.
  const handle = await fs.promises.open(file, 'r');
  const stream = handle.createReadStream();
  stream.on('error', () => refuse(res, 500, 'cannot read the file'));
  res.on('close', () => stream.destroy());
  res.writeHead(200, { ...headers, 'Content-Length': st.size });
  stream.pipe(res);
}

export function serve(root, port = 8080, host = '127.0.0.1') {
  const realRoot = fs.realpathSync(path.resolve(root));
  const server = http.createServer((req, res) => {
    req.on('error', () => res.destroy());
    res.on('error', () => {});
    answer(realRoot, req, res).catch(() => refuse(res, 500, 'cannot read the file'));
  });
  // A request that is not HTTP at all gets its 400 and the connection closes; the server carries on.
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node tools/web/serve.mjs SITE_DIR [PORT]  (SITE_DIR holds index.html)');
    process.exit(2);
  }
  serve(root, port).then((server) => {
    const { port: p } = server.address();
    console.log(`Tavolette is served at http://127.0.0.1:${p}/ : open it in a browser (Ctrl-C stops the server).`);
  }, (e) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}
