// The web build in a real browser: Debian's chromium, headless, driven by playwright-core.
//   node tests/web/playthrough.mjs [SITE_DIR]     (default build-web/site; CHROMIUM=path picks the browser)
// 1. The juice playthrough script from launch back to the dish list, through the page, with the same checks
//    as the desktop playthrough test (scenes, ads, no missing asset, the final globals), screenshots of the
//    title and of the decorated glass that are not blank, no console error; the time to the first frame and
//    the worst frame while the pictures are decoded ahead are printed.
// 2. A phone in portrait (390 x 844, touch): the canvas is fitted 3:4 and letterboxed, the page does not
//    scroll, a real tap on the title's play button opens the dish list, and the browser's back goes back; at
//    the game's own pace no frame is over 33 ms while the pictures decode ahead.
// 3. A desktop browser: a mouse click on the play button opens the dish list.
// 4. Where the browser cannot decode the pictures off the main thread (no OffscreenCanvas, a worker whose
//    decodes all fail, a worker that breaks), the game decodes them itself: the title looks the same as in 3.
// 5. The grown-ups' gate: the title's rate button opens the store page only after the asked digits are clicked.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tools/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const out = path.join(path.dirname(site), 'test-output');
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? `\n       ${detail}` : ''}`);
  if (!ok) failures++;
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// The juice script as the desktop test plays it, with screenshots of the title and of the decorated glass
// and a dump of the end.
function juiceScript() {
  let script = fs.readFileSync(path.join(root, 'tests/scripts/juice.script'), 'utf8');
  const insertAfter = (anchor, text) => {
    const at = script.indexOf(anchor);
    if (at < 0) throw new Error(`juice.script no longer has "${anchor.trim()}"`);
    script = script.slice(0, at + anchor.length) + text + script.slice(at + anchor.length);
  };
  insertAfter('wait 6.5\n', 'screenshot /tmp/title.png\n');
  insertAfter('tapnode itemButtons[2][8]\nwait 2.5\n', 'screenshot /tmp/glass.png\n');
  return script + 'dump /tmp/end.json\n';
}

// Whether a PNG shows a picture: many colours, none covering nearly all of it.
async function pictureStats(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
      const bitmap = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 4) {
        const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
        counts.set(k, (counts.get(k) || 0) + 1);
      }
      return { colours: counts.size, commonest: Math.max(...counts.values()) / (d.length / 4) };
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

// The largest difference of a colour channel between two PNGs of the same size (null for different sizes).
async function pictureDiff(browser, a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a64, b64]) => {
      const pixels = async (b64) => {
        const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [p, q] = [await pixels(a64), await pixels(b64)];
      if (p.width !== q.width || p.height !== q.height) return null;
      let max = 0;
      for (let i = 0; i < p.data.length; i++) max = Math.max(max, Math.abs(p.data[i] - q.data[i]));
      return max;
    }, [a.toString('base64'), b.toString('base64')]);
  } finally {
    await page.close();
  }
}

async function openGame(browser, contextOptions, query, script, initScript = null) {
  const context = await browser.newContext(contextOptions);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  // The script is served beside the page, as a player's own script would be.
  await page.route('**/test.script', (route) => route.fulfill({ contentType: 'text/plain', body: script }));
  await page.goto(`${baseUrl}/?script=test.script&${query}`);
  return { context, page, errors };
}

const readFile = (page, file) => page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), file);

// Waits for the next script screenshot (the game waits for us), takes the page's own picture of the canvas.
async function nextScreenshot(page, name) {
  await page.waitForFunction((n) => tavolette.screenshots.length >= n, shotsSeen.get(page) + 1, { timeout: 120000 });
  shotsSeen.set(page, shotsSeen.get(page) + 1);
  const png = await page.locator('#canvas').screenshot();
  fs.writeFileSync(path.join(out, name), png);
  return png;
}
const shotsSeen = new Map();
const resume = (page) => page.evaluate(() => Module._tavolette_resume());

// The centre of the title's play button on the page, from the dump the script wrote before its screenshot
// (design space has its origin at the bottom left).
async function playButton(page, box) {
  const find = (node, name) => node.name === name ? node
    : (node.children || []).reduce((hit, c) => hit || find(c, name), null);
  const button = find(JSON.parse(await readFile(page, '/tmp/title.json')).root, 'playButton');
  if (!button) return null;
  const [bx, by, bw, bh] = button.bbox;
  return { x: box.x + (bx + bw / 2) / 768 * box.width, y: box.y + (1 - (by + bh / 2) / 1024) * box.height };
}

const server = await serve(site, 0);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

try {
  const wasm = fs.statSync(path.join(site, 'tavolette.wasm')).size;
  check(wasm < 3 * 1024 * 1024, `the game's WebAssembly is under 3 MB (${(wasm / 1048576).toFixed(2)} MB)`);

  // ---- 1. the juice, from launch back to the dish list
  {
    const started = Date.now();
    const { context, page, errors } = await openGame(browser, { viewport: { width: 600, height: 800 } },
                                                     'seed=7&trace=1&speed=8&pauseShots=1', juiceScript());
    shotsSeen.set(page, 0);
    const title = await nextScreenshot(page, 'title.png');
    await resume(page);
    const glass = await nextScreenshot(page, 'glass.png');
    await resume(page);
    await page.waitForFunction(() => tavolette.scriptEnded !== null, null, { timeout: 300000 });
    const result = await page.evaluate(() => tavolette);
    const events = (await readFile(page, '/tmp/tavolette.trace')).split('\n').filter((l) => l).map((l) => JSON.parse(l));
    const end = JSON.parse(await readFile(page, '/tmp/end.json'));
    const field = (kind, name) => events.filter((e) => e.ev === kind).map((e) => e[name]);
    console.log(`juice played in ${((Date.now() - started) / 1000).toFixed(1)} s; first frame after ` +
                `${Math.round(result.firstFrameMs)} ms; worst frame while decoding ahead ` +
                `${result.scriptEnded.worstDecodingFrameMs.toFixed(1)} ms`);

    check(result.scriptEnded.errors === 0, 'every script command was carried out');
    check(same(field('asset.missing', 'file'), []), 'no asset is missing', field('asset.missing', 'file').join(', '));
    const scenes = ['Loading', 'MainScreen', 'LevelScreen', 'Loading', 'Juice_S1', 'Juice_S2', 'Juice_S3',
                    'Juice_S4', 'LevelScreen'];
    check(same(field('scene.run', 'scene'), scenes), 'the scenes from launch back to the dish list',
          JSON.stringify(field('scene.run', 'scene')));
    const ads = ['home', 'home', 'gameover', 'gameover', 'gameover', 'rewarded'];
    check(same(field('ad.show', 'placement'), ads), 'the ads shown', JSON.stringify(field('ad.show', 'placement')));
    check(end.scene === 'LevelScreen', 'the dish list at the end', end.scene);
    check(end.globals.FRUITENO === 6 && end.globals.JSTICKER === 6 && end.globals.JSTRAW === 8,
          'the fruit, sticker and straw chosen', JSON.stringify(end.globals));
    for (const [name, png] of [['title', title], ['decorated glass', glass]]) {
      const s = await pictureStats(browser, png);
      check(s.colours > 100 && s.commonest < 0.6, `the ${name} is on the canvas`, JSON.stringify(s));
    }
    // Timings are printed above. The worst frame here is the longest frame (the last engine step, the drawing
    // and the decoding work) while the pictures are decoded ahead, with the script playing 8 game frames a
    // browser frame: a new scene is then drawn a few browser frames after it asks for its pictures, often
    // before the browser's decoder has sent them all back, and the drawing decodes the rest itself (a large
    // picture takes 10-15 ms, up to 45 ms on a loaded machine). So this checks only what no busy machine
    // explains (the first frame waiting for the whole pack, a frame decoding everything at once); the 33 ms
    // bound is checked at the game's own pace, on the phone below.
    check(result.firstFrameMs !== null && result.firstFrameMs < 10000, 'the first frame soon after the page load',
          `${result.firstFrameMs} ms`);
    check(result.scriptEnded.worstDecodingFrameMs < 150, 'decoding ahead keeps the frames moving',
          `${result.scriptEnded.worstDecodingFrameMs} ms`);
    check(errors.length === 0, 'no console error', errors.join('\n       '));
    await context.close();
  }

  // ---- 2. a phone in portrait, played by touch
  {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const script = 'wait 6.8\ndump /tmp/title.json\nscreenshot /tmp/phone-title.png\nwait 3\ndump /tmp/after.json\n' +
                   'screenshot /tmp/phone-list.png\nwait 0.5\ndump /tmp/back.json\n';
    const { context, page, errors } = await openGame(browser, phone, 'seed=7&pauseShots=1', script);
    shotsSeen.set(page, 0);
    await nextScreenshot(page, 'phone-title.png');
    const box = await page.locator('#canvas').boundingBox();
    check(Math.abs(box.width - 390) <= 1 && Math.abs(box.height - 520) <= 1 && Math.abs(box.y - 162) <= 1,
          'the 3:4 canvas fills the phone\'s width, letterboxed in the middle', JSON.stringify(box));
    const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, innerHeight,
                                              document.documentElement.scrollWidth, innerWidth]);
    check(scroll[0] <= scroll[1] && scroll[2] <= scroll[3], 'the page does not scroll', JSON.stringify(scroll));
    const button = await playButton(page, box);
    check(button !== null, 'the title has its play button');
    if (button) {
      const { x, y } = button;
      await resume(page);
      await page.touchscreen.tap(x, y);
      await nextScreenshot(page, 'phone-list.png');
      const after = JSON.parse(await readFile(page, '/tmp/after.json'));
      check(after.scene === 'LevelScreen', 'a tap on the play button opens the dish list', after.scene);
      // The browser's back is the game's back key: from the dish list to the title at once.
      await page.goBack();
      await resume(page);
      await page.waitForFunction(() => tavolette.scriptEnded !== null, null, { timeout: 60000 });
      const back = JSON.parse(await readFile(page, '/tmp/back.json'));
      check(back.scene === 'MainScreen', 'the browser\'s back goes from the dish list to the title', back.scene);
      // At the game's own pace the pictures a scene asks for are back from the browser's decoder before the
      // scene shows (during the first half of its fade): no frame while the pictures decode ahead (from the
      // loading screen to the dish list) is over two 60 Hz frames, so the loading screen keeps moving.
      const ms = await page.evaluate(() => tavolette.scriptEnded.worstDecodingFrameMs);
      console.log(`phone: worst frame while decoding ahead at the game's own pace ${ms.toFixed(1)} ms`);
      check(ms < 33, 'no frame over 33 ms while the pictures decode ahead at the game\'s own pace', `${ms} ms`);
    }
    check(errors.length === 0, 'no console error on the phone', errors.join('\n       '));
    await context.close();
  }

  // ---- 3. a desktop browser: the mouse is one finger
  const desktop = { viewport: { width: 1280, height: 720 } };
  let mouseTitle = null;
  {
    const script = 'wait 6.8\ndump /tmp/title.json\nscreenshot /tmp/mouse-title.png\nwait 3\ndump /tmp/after.json\n';
    const { context, page, errors } = await openGame(browser, desktop, 'seed=7&pauseShots=1', script);
    shotsSeen.set(page, 0);
    mouseTitle = await nextScreenshot(page, 'mouse-title.png');
    const button = await playButton(page, await page.locator('#canvas').boundingBox());
    if (button) {
      await resume(page);
      await page.mouse.click(button.x, button.y);
      await page.waitForFunction(() => tavolette.scriptEnded !== null, null, { timeout: 60000 });
      const after = JSON.parse(await readFile(page, '/tmp/after.json'));
      check(after.scene === 'LevelScreen', 'a mouse click on the play button opens the dish list', after.scene);
    } else {
      check(false, 'the title has its play button');
    }
    check(errors.length === 0, 'no console error with the mouse', errors.join('\n       '));
    await context.close();
  }

  // ---- 4. no decoding off the main thread: the game's own decoder, for every picture or for those that fail
  const failingWorker = (body) => `{
    const url = URL.createObjectURL(new Blob([${JSON.stringify(body)}], { type: 'text/javascript' }));
    window.Worker = class extends Worker { constructor() { super(url); } };
  }`;
  const fallbacks = [
    { name: 'without OffscreenCanvas', init: 'delete globalThis.OffscreenCanvas;', decoder: 'none' },
    { name: 'with a worker whose decodes fail', decoder: 'running', init: failingWorker(
      'self.onmessage = (e) => self.postMessage({ id: e.data.id, width: 4, height: 4, pixels: new ArrayBuffer(3) });') },
    { name: 'with a worker that breaks', decoder: 'failed', init: failingWorker(
      'self.onmessage = () => { throw new Error("decoder broken on purpose"); };') },
  ];
  for (const { name, init, decoder } of fallbacks) {
    const script = 'wait 6.8\ndump /tmp/title.json\nscreenshot /tmp/fallback-title.png\n';
    const { context, page, errors } = await openGame(browser, desktop, 'seed=7&pauseShots=1', script, init);
    shotsSeen.set(page, 0);
    const file = `fallback-title-${fallbacks.findIndex((f) => f.name === name) + 1}.png`;
    const title = await nextScreenshot(page, file);
    await resume(page);
    await page.waitForFunction(() => tavolette.scriptEnded !== null, null, { timeout: 60000 });
    const state = await page.evaluate(() => ({
      errors: tavolette.scriptEnded.errors,
      decoder: !Module.pictureDecoder ? 'none' : Module.pictureDecoder.failed ? 'failed' : 'running',
      scene: JSON.parse(Module.FS.readFile('/tmp/title.json', { encoding: 'utf8' })).scene,
    }));
    const diff = mouseTitle ? await pictureDiff(browser, title, mouseTitle) : null;
    check(state.errors === 0 && state.scene === 'MainScreen' && state.decoder === decoder && diff !== null && diff <= 2,
          `${name}, the title is drawn as with the browser's decoder`, JSON.stringify({ ...state, diff }));
    const unexpected = errors.filter((e) => !e.includes('broken on purpose'));
    check(unexpected.length === 0, `no console error ${name}`, unexpected.join('\n       '));
    await context.close();
  }

  // ---- 5. the grown-ups' gate: the title's rate button asks first; an adult reads the question from the dump
  //         and clicks the digits it names, and only then does the store page open
  {
    const script = 'wait 6.8\ntapnode rateButton\nwait 0.5\ndump /tmp/gate.json\nscreenshot /tmp/gate.png\nwait 2\n';
    const { context, page, errors } = await openGame(browser, desktop, 'seed=7&trace=1&pauseShots=1', script);
    shotsSeen.set(page, 0);
    await nextScreenshot(page, 'gate.png');
    const find = (node, name) => node.name === name ? node
      : (node.children || []).reduce((hit, c) => hit || find(c, name), null);
    const root = JSON.parse(await readFile(page, '/tmp/gate.json')).root;
    const question = find(root, 'gateQuestion');
    const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
    const digits = question ? question.text.split(/[ ,]+/).map((w) => words.indexOf(w)).filter((d) => d >= 0) : [];
    check(digits.length === 3, 'the gate asks for three digits in words', question && question.text);
    const box = await page.locator('#canvas').boundingBox();
    // The store page opens in a new tab: close it and come back to the game, whose frames stop while hidden.
    context.on('page', async (tab) => {
      await tab.close().catch(() => {});
      await page.bringToFront().catch(() => {});
    });
    await resume(page);
    for (const d of digits) {
      const [bx, by, bw, bh] = find(root, `gateDigits[${d}]`).bbox;
      await page.mouse.click(box.x + (bx + bw / 2) / 768 * box.width, box.y + (1 - (by + bh / 2) / 1024) * box.height);
      await page.waitForTimeout(150);
    }
    await page.waitForFunction(() => tavolette.scriptEnded !== null, null, { timeout: 60000 });
    const kinds = (await readFile(page, '/tmp/tavolette.trace')).split('\n').filter((l) => l)
      .map((l) => JSON.parse(l).ev).filter((k) => k.startsWith('gate.') || k === 'url.open');
    check(same(kinds, ['gate.open', 'gate.pass', 'url.open']), 'the store page opens only once the gate is passed',
          JSON.stringify(kinds));
    check(errors.length === 0, 'no console error at the gate', errors.join('\n       '));
    await context.close();
  }
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} check(s) failed; screenshots in ${out}` : `all checks passed; screenshots in ${out}`);
process.exit(failures ? 1 : 0);
