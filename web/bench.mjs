// The crowd benchmark in the browser, as `tiltcrush --bench-crowd N` runs it natively:
//   node web/bench.mjs [N] [FRAMES] [MODES]   (scripts/web.sh bench N) prints the page's report lines.
// MODES, comma-separated, all three by default:
//   canvas    drawn into the page's canvas through WebGL 2, one frame per display refresh (the
//             window's figure natively); the line adds how often the refresh came
//   headless  the game's frame alone (--headless)
//   gather    the game's frame and the renderer's gathering into no device (--headless --gather)
//   play      no benchmark: the game playing itself (?autoplay), and, after its first 1,500
//             frames, over eight seconds of its frames the JavaScript heap's growth per frame
//             and what V8's sampling of allocations finds allocated per frame, collected or not
// Every line ends with the JavaScript heap's growth over the measured frames, after a full
// collection before them; headless, also without the benchmark's own clock reads (a number
// each). Drawn, the browser collects in its idle time between refreshes and the growth
// undercounts; the play line's sampled figure counts what is collected too.
import { closeBrowser, launchBrowser, openGame, phone, startServer, waitFor, waitFrames } from './tests/harness.js';

const crowd = Number(process.argv[2] || 500);
const frames = Number(process.argv[3] || 600);
const modes = (process.argv[4] || 'canvas,headless,gather').split(',');
const query = {
  canvas: `?bench-crowd=${crowd}&frames=${frames}`,
  headless: `?bench-crowd=${crowd}&frames=${frames}&headless`,
  gather: `?bench-crowd=${crowd}&frames=${frames}&headless&gather`,
};

// Exact heap figures and a page that may ask for a collection; a young generation of 64 MB, so
// no collection during the measured frames hides garbage they leave (the default one, a
// megabyte or so, is swept every few seconds of play); the module compiled whole and optimised
// before it runs (by default the browser compiles each function at its first call, with a quick
// compiler first, and that compiling leaves garbage on the heap: in a drawn line's frames for
// its first half minute, as a level rarely ends there and some code first runs late); the
// display's refresh unbound, so a drawn frame is timed by what it costs, not by the 60 Hz it
// would wait for.
const server = await startServer();
const browser = await launchBrowser(['--enable-precise-memory-info',
  '--js-flags=--expose-gc --no-liftoff --no-wasm-lazy-compilation --min-semi-space-size=64 --max-semi-space-size=64',
  '--disable-frame-rate-limit', '--disable-gpu-vsync']);
// The native window's picture: 540 x 960.
const screen = { ...phone, deviceScaleFactor: 1.5 };
try {
  for (const mode of modes) {
    if (mode === 'play') {
      console.log(await play());
      continue;
    }
    if (!query[mode]) throw new Error(`unknown mode ${mode} (canvas, headless, gather, play)`);
    const page = await openGame(browser, query[mode], { viewport: screen });
    await waitFor(page, () => window.tiltcrush && window.tiltcrush.bench, 'the benchmark report', 600000);
    console.log(await page.evaluate(() => window.tiltcrush.bench));
    await page.close();
  }
} finally {
  await closeBrowser(browser);
  server.kill();
}

async function play() {
  const page = await openGame(browser, '?autoplay', { viewport: screen });
  // Measured after 1,500 frames (15-20 s): over the first seconds the page's own JavaScript is
  // still being compiled, and that leaves garbage on the heap which is no frame's.
  await waitFrames(page, 1500, 180000);
  // The browser collects in the idle time between refreshes, so the heap's growth undercounts:
  // V8's sampling of allocations, the collected ones included, gives what the frames allocate.
  const cdp = await page.target().createCDPSession();
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.startSampling', {
    samplingInterval: 64, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true,
  });
  // Measured inside the page over one timer: waiting from here would poll the page, and each
  // poll leaves garbage of its own.
  const grown = await page.evaluate(() => new Promise((done) => {
    gc();
    const frames = window.tiltcrush.frames, used = performance.memory.usedJSHeapSize;
    setTimeout(() => done({
      frames: window.tiltcrush.frames - frames, bytes: performance.memory.usedJSHeapSize - used,
    }), 8000);
  }));
  const { profile } = await cdp.send('HeapProfiler.stopSampling');
  await page.close();
  let sampled = 0;
  const add = (node) => {
    sampled += node.selfSize;
    node.children.forEach(add);
  };
  add(profile.head);
  const perFrame = grown.bytes / grown.frames;
  return `autoplay in the browser's canvas, ${grown.frames} frames: JS heap ${perFrame >= 0 ? '+' : ''}` +
    `${perFrame.toFixed(1)} bytes per frame, ${(sampled / grown.frames).toFixed(1)} allocated (sampled)`;
}
