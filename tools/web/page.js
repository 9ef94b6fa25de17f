// The page around the game: fits the 3:4 canvas into the screen (letterboxed), keeps the browser's own touch
// gestures (scrolling, zooming, selecting, the long-press menu) away from it, wakes the sound on the first
// touch as browsers demand, turns the browser's back into the game's back key, and starts the game with the
// automation options the address may carry:
//   ?script=URL   an automation script (same site) to play      ?seed=N     seed the random numbers
//   ?trace=1      write the trace to /tmp/tavolette.trace        ?start=S    start with scene S
//   ?speed=N      N game frames per browser frame while the script plays
//   ?pauseShots=1 a script screenshot waits for Module._tavolette_resume()
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  const loadStart = performance.now();

  function say(text) {
    status.textContent = text;
    status.classList.toggle('hidden', !text);
  }

  // The largest 3:4 box that fits, centred. The game reads the canvas's size from its CSS box.
  function fit() {
    const vw = window.innerWidth, vh = window.innerHeight;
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
  fit();
  window.addEventListener('resize', fit);

  const block = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    document.addEventListener(type, block, { passive: false });
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'dblclick', 'gesturestart', 'gesturechange'])
    document.addEventListener(type, block);
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  let running = false, backArmed = false;
  // Sound may start only from a touch or a key; the back entry, too, is kept only when a touch made it.
  function touched() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume();
    if (running && !backArmed) {
      history.pushState({ tavolette: true }, '');
      backArmed = true;
    }
  }
  for (const type of ['pointerup', 'touchend', 'keydown'])
    document.addEventListener(type, touched, true);
  window.addEventListener('popstate', () => {
    if (!running || !backArmed) return;
    backArmed = false;
    Module._tavolette_back();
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
  const speed = Math.max(1, Math.min(600, parseInt(params.get('speed') || '1', 10) || 1));

  window.tavolette = { firstFrameMs: null, screenshots: [], scriptEnded: null, ended: false };
  let scriptText = null;

  window.Module = {
    canvas,
    arguments: args,
    tavoletteSpeed: speed,
    tavolettePauseShots: params.get('pauseShots') === '1',
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => { if (!running) say(text ? 'Loading…' : ''); },
    preRun: [() => { if (scriptText !== null) Module.FS.writeFile('/tmp/tavolette.script', scriptText); }],
    onRuntimeInitialized: () => { running = true; },
    tavoletteFirstFrame: () => {
      say('');
      tavolette.firstFrameMs = performance.now() - loadStart;
    },
    tavoletteScreenshot: (file) => {
      tavolette.screenshots.push(file);
      console.log('tavolette: screenshot ' + file);
    },
    tavoletteScriptEnded: (errors, worstDecodingFrameMs) => {
      tavolette.scriptEnded = { errors, worstDecodingFrameMs };
      console.log('tavolette: script ended, ' + errors + ' errors');
    },
    tavoletteEnded: () => {
      running = false;
      tavolette.ended = true;
      say('Tap to play again');
      document.addEventListener('pointerup', () => location.reload(), { once: true });
    },
  };

  function startGame() {
    if (scriptText !== null) args.push('--script', '/tmp/tavolette.script');
    const game = document.createElement('script');
    game.src = 'tavolette.js';
    game.onerror = () => say('The game could not be loaded.');
    document.body.appendChild(game);
  }

  const scriptUrl = params.get('script');
  if (scriptUrl) {
    const url = new URL(scriptUrl, location.href);
    if (url.origin !== location.origin) {
      say('Scripts are played only from this site.');
      return;
    }
    fetch(url).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then((text) => {
      scriptText = text;
      startGame();
    }, (e) => {
      console.error('cannot fetch the script ' + url + ': ' + e.message);
      say('The script could not be loaded.');
    });
  } else {
    startGame();
  }
})();
