// The page around the game: fits the 3:4 canvas into the screen (letterboxed), asks a phone held sideways to
// be turned upright, keeps the browser's own touch gestures (scrolling, zooming, selecting, the long-press
// menu) away from it, wakes the sound at the first touch, turns every press of the browser's back into the
// game's back key, keeps the game for starting offline (sw.js), shows the download's progress, and starts the
// game with the automation options the address may carry:
//   ?script=URL   an automation script (same site) to play      ?seed=N     seed the random numbers
//   ?trace=1      write the trace to /tmp/tavolette.trace        ?start=S    start with scene S
//   ?speed=N      N game frames per browser frame while the script plays
//   ?pauseShots=1 a script screenshot waits for Module._tavolette_resume()
//   ?touches=1    the script's touches go to window.tavoletteTouchOut(kind, finger, x, y) to be made for real;
//                 the game waits for Module._tavolette_resume()
//   ?record=1     record the player's touches and keys as a script (the game's --record); a small button in the
//                 corner saves it, for a grown-up to attach to a bug report
// Only the first screens' files come with the game (tavolette.data); each dish's are fetched when the game asks
// for them (its loading screen), in packs listed by packs.json.
'use strict';
(function () {
  const VERSION = '@VERSION@';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const bar = document.getElementById('bar');
  const params = new URLSearchParams(location.search);
  const loadStart = performance.now();

  function say(text, fraction = null) {
    message.textContent = text;
    status.classList.toggle('hidden', !text);
    status.classList.toggle('measured', fraction !== null);
    if (fraction !== null) bar.style.width = (100 * Math.max(0, Math.min(1, fraction))).toFixed(1) + '%';
  }

  // Past twice the CSS size the canvas looks no sharper (the pictures are drawn for 768 x 1024) while the
  // browser's drawing grows with every pixel: the game's backing store is at most two pixels a CSS pixel.
  const screenRatio = window.devicePixelRatio || 1;
  try {
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => Math.min(2, screenRatio) });
  } catch { /* the browser's own ratio then */ }

  // A phone held sideways would show the game as a narrow strip: the page asks for it to be turned instead
  // (and the game waits meanwhile). Tablets and desktop windows show the letterboxed game in any shape.
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };
  let covered = false;
  function cover(on) {
    if (on === covered) return;
    covered = on;
    document.body.classList.toggle('turn', on);
    if (running) Module._tavolette_cover(on ? 1 : 0);
  }

  // The largest 3:4 box that fits, centred. The game reads the canvas's size from its CSS box.
  function fit() {
    const vw = window.innerWidth, vh = window.innerHeight;
    cover(coarse.matches && vw > vh && vh < 600);
    let w = vw, h = Math.floor(vw * 4 / 3);
    if (h > vh) {
      h = vh;
      w = Math.floor(vh * 3 / 4);
    }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
  }
  let running = false, ended = false;
  fit();
  window.addEventListener('resize', fit);

  const block = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    document.addEventListener(type, block, { passive: false });
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'dblclick', 'gesturestart', 'gesturechange'])
    document.addEventListener(type, block);
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Sound may start only from a touch or a key. The first touch tries at once (where the browser lets a touch
  // that has only begun start it), its lift again (where the browser waits for the lift).
  function wakeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchstart', 'mousedown', 'pointerup', 'touchend', 'keydown'])
    document.addEventListener(type, wakeSound, { capture: true, passive: true });

  // The browser's back: the page keeps one history entry of its own on top of where it was opened. Each back
  // comes to it as a popstate, goes to the game (the loading screen's too), and the entry is put back at once,
  // so the next back comes to the game as well. Once the game has ended the entry is given up, and one more
  // back leaves the page.
  // A reload (the player's, or "play again") finds the page's entries there already: the game's own on top
  // is kept as it is, and after an end only the game's entry is put back on the one it was opened from.
  const entry = history.state && history.state.tavolette;
  if (entry !== 'game') {
    if (entry !== 'opened') history.replaceState({ tavolette: 'opened' }, '');
    history.pushState({ tavolette: 'game' }, '');
  }
  window.addEventListener('popstate', () => {
    if (ended) return;
    history.pushState({ tavolette: 'game' }, '');
    tavolette.backs++;
    if (running) Module._tavolette_back();
  });

  // The game opens its links (the store, the maker's page) in a new tab, which gets no hold on this one.
  const openWindow = window.open.bind(window);
  window.open = (url, target) => openWindow(url, target || '_blank', 'noopener');

  const args = [];
  const seed = params.get('seed');
  if (seed && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  const start = params.get('start');
  if (start && /^[A-Za-z0-9_]{1,40}$/.test(start)) args.push('--start', start);
  if (params.get('trace') === '1') args.push('--trace', '/tmp/tavolette.trace');
  const recording = params.get('record') === '1';
  if (recording) args.push('--record', '/tmp/tavolette.record');
  const speed = Math.max(1, Math.min(600, parseInt(params.get('speed') || '1', 10) || 1));

  window.tavolette = { version: VERSION, firstFrameMs: null, screenshots: [], scriptEnded: null, ended: false,
                       backs: 0, offline: 'none', packs: {} };

  // The dishes' files. The game asks for a dish's group (fetch) and waits, its loading bar showing how far it
  // has come (arrived); each pack is fetched once, unpacked into the game's files, and kept by the service
  // worker. A pack that cannot be fetched is tried once more; after that its files are missing (empty pictures,
  // silence), never a game that waits for ever. A fetch that stalls 20 s without a byte counts as failed.
  const files = (() => {
    let index = null;
    const packs = new Map();  // name -> { got, total, settled }
    const arrivedFiles = [];  // files unpacked and not yet handed to the game's decoding ahead
    const readIndex = () => {
      if (index) return index;
      try {
        index = JSON.parse(Module.FS.readFile('/assets/packs.json', { encoding: 'utf8' }));
      } catch {
        index = { packs: {}, groups: {} };
      }
      return index;
    };
    async function fetchOnce(name, pack) {
      const control = new AbortController();
      let timer = setTimeout(() => control.abort(), 20000);
      try {
        const response = await fetch('packs/' + name, { signal: control.signal });
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        const reader = response.body.getReader();
        const parts = [];
        let got = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          parts.push(value);
          got += value.length;
          pack.got = Math.min(got, pack.total);
          clearTimeout(timer);
          timer = setTimeout(() => control.abort(), 20000);
        }
        if (got !== pack.total) throw new Error(`${got} bytes, not ${pack.total}`);
        const bytes = new Uint8Array(got);
        let at = 0;
        for (const p of parts) { bytes.set(p, at); at += p.length; }
        return bytes;
      } finally {
        clearTimeout(timer);
      }
    }
    async function fetchPack(name) {
      const listing = readIndex().packs[name] || [];
      const pack = { got: 0, total: listing.reduce((n, [, size]) => n + size, 0), settled: false };
      packs.set(name, pack);
      tavolette.packs[name] = 'fetching';
      let bytes = null;
      for (let attempt = 0; attempt < 2 && bytes === null; attempt++) {
        if (attempt) await new Promise((r) => setTimeout(r, 1000));
        bytes = await fetchOnce(name, pack).catch((e) => {
          console.log(`tavolette: cannot fetch ${name}: ${e.message}`);
          return null;
        });
      }
      if (bytes) {
        let at = 0;
        for (const [file, size] of listing) {
          try {
            Module.FS.writeFile('/assets/' + file, bytes.subarray(at, at + size));
            arrivedFiles.push(file);
          } catch (e) {
            console.log(`tavolette: cannot keep ${file}: ${e.message}`);
          }
          at += size;
        }
      }
      pack.got = pack.total;
      pack.settled = true;
      tavolette.packs[name] = bytes ? 'arrived' : 'failed';
    }
    return {
      fetch(group) {
        for (const name of readIndex().groups[group] || [])
          if (!packs.has(name)) fetchPack(name);
      },
      arrived(group) {
        const names = readIndex().groups[group] || [];
        let got = 0, total = 0, settled = true;
        for (const name of names) {
          const pack = packs.get(name);
          if (!pack) return 0;
          got += pack.got;
          total += pack.total;
          settled = settled && pack.settled;
        }
        return settled ? 1 : Math.min(0.99, total ? got / total : 0);
      },
      // The oldest file unpacked and not taken yet (for the game to decode ahead), or null.
      take() { return arrivedFiles.length ? arrivedFiles.shift() : null; },
    };
  })();
  let scriptText = null;

  window.Module = {
    canvas,
    arguments: args,
    tavoletteSpeed: speed,
    tavolettePauseShots: params.get('pauseShots') === '1',
    tavoletteRealTouches: params.get('touches') === '1',
    tavoletteFiles: files,
    tavoletteTouch: (kind, finger, x, y) => { if (window.tavoletteTouchOut) window.tavoletteTouchOut(kind, finger, x, y); },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The download's own progress ("Downloading data... (done/total)"), as a bar.
    setStatus: (text) => {
      if (running) return;
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) say('Loading…', Number(m[1]) / Number(m[2]));
      else say(text ? 'Loading…' : '');
    },
    preRun: [() => { if (scriptText !== null) Module.FS.writeFile('/tmp/tavolette.script', scriptText); }],
    onRuntimeInitialized: () => { running = true; },
    tavoletteFirstFrame: () => {
      say('');
      if (covered) Module._tavolette_cover(1);
      tavolette.firstFrameMs = performance.now() - loadStart;
      firstFrameShown();
    },
    tavoletteScreenshot: (file) => {
      tavolette.screenshots.push(file);
      console.log('tavolette: screenshot ' + file);
    },
    tavoletteScriptEnded: (errors, worstDecodingFrameMs) => {
      tavolette.scriptEnded = { errors, worstDecodingFrameMs };
      console.log('tavolette: script ended, ' + errors + ' errors');
    },
    // The title's back ends the game: the page says goodbye in the game's colours and offers to play again.
    tavoletteEnded: () => {
      running = false;
      ended = true;
      tavolette.ended = true;
      say('');
      document.body.classList.add('ended');
      if (history.state && history.state.tavolette === 'game') history.back();
      document.getElementById('again').addEventListener('pointerup', () => location.reload(), { once: true });
    },
  };

  // The recording, saved as a script file: what the grown-up attaches to a bug report. It holds every touch
  // and key so far, and replays with the game's --script (the options it needs are in its first lines).
  if (recording) {
    document.body.classList.add('recording');
    const save = document.getElementById('save');
    for (const type of ['pointerdown', 'touchstart', 'mousedown']) save.addEventListener(type, (e) => e.stopPropagation());
    save.addEventListener('pointerup', (e) => {
      e.stopPropagation();
      let text;
      try {
        text = Module.FS.readFile('/tmp/tavolette.record', { encoding: 'utf8' });
      } catch {
        return;  // the game has not started yet
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = 'tavolette-recording.script';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
  }

  function startGame() {
    if (scriptText !== null) args.push('--script', '/tmp/tavolette.script');
    const game = document.createElement('script');
    game.src = 'tavolette.js';
    game.onerror = () => say('The game could not be loaded.');
    document.body.appendChild(game);
  }

  // Offline start: the service worker keeps this version. A newer one found on an earlier visit, fetched in
  // full and waiting, takes over now, before the game starts, and the page starts again on it. On a first
  // visit (no worker yet) it is registered only once the first screen is up: it fetches everything the game
  // has, which would otherwise share the network with the first screen's own files.
  let firstFrameShown = () => {};
  function offlineReady() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve();
    const sw = navigator.serviceWorker;
    if (!sw.controller) {
      firstFrameShown = () => { register(sw); };
      return Promise.resolve();
    }
    return register(sw);
  }
  function register(sw) {
    // The registration as it stands once registering is done (the one register() resolves with can still
    // show no waiting version when one has just been installed).
    return sw.register('sw.js').then(() => sw.getRegistration()).then((reg) => {
      if (!reg) return;
      const kept = () => { tavolette.offline = 'kept'; };
      if (reg.active) sw.ready.then(kept);
      else sw.addEventListener('controllerchange', kept, { once: true });
      if (!reg.waiting || !sw.controller) return;
      return new Promise((resolve) => {
        sw.addEventListener('controllerchange', () => location.reload(), { once: true });
        // Asked again each second until it has taken over: a worker that was stopping can miss a message.
        const ask = () => { if (reg.waiting) reg.waiting.postMessage('take-over'); };
        ask();
        const asking = setInterval(ask, 1000);
        setTimeout(() => { clearInterval(asking); resolve(); }, 10000);  // it did not take over: play the version kept
      });
    }).catch((e) => { console.log('tavolette: no offline start: ' + e.message); });
  }

  const scriptUrl = params.get('script');
  let scriptFetched = Promise.resolve();
  if (scriptUrl) {
    const url = new URL(scriptUrl, location.href);
    if (url.origin !== location.origin) {
      say('Scripts are played only from this site.');
      return;
    }
    scriptFetched = fetch(url).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => { scriptText = text; });
  }
  Promise.all([offlineReady(), scriptFetched]).then(startGame, (e) => {
    console.error('cannot fetch the script ' + scriptUrl + ': ' + e.message);
    say('The script could not be loaded.');
  });
})();
