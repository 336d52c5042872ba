// What every browser test needs: the built page served on 127.0.0.1 (a fixed port: the browser's
// storage belongs to the origin), Debian's Chromium driven headless through Puppeteer with a
// phone's screen and touch, and a look at the pixels of a screenshot.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const buildDir = resolve(process.env.TILTCRUSH_WEB_BUILD || join(here, '../../build/web'));
export const artifacts = join(buildDir, 'artifacts');
export const port = Number(process.env.TILTCRUSH_WEB_PORT || 8432);
export const origin = `http://127.0.0.1:${port}`;
// A phone in portrait: the page's canvas is drawn at twice the CSS pixels.
export const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };

// A static server of the build folder. The page is cross-origin isolated (COOP + COEP), which is
// what gives performance.now() its fine resolution: the benchmark times frames of microseconds.
export async function startServer() {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, origin).pathname));
    const file = join(buildDir, path);
    try {
      if (!file.startsWith(buildDir + sep)) throw new Error('outside the build');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve_, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve_);
  });
  return { kill: () => server.close() };
}

// extraArgs: more of Chromium's switches (the benchmark's).
export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'tiltcrush-chromium-'));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', ...extraArgs];
  // Sound may start before a touch; the test of the first touch holds it back itself.
  args.push('--autoplay-policy=no-user-gesture-required');
  // Chromium's sandbox cannot start for root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A wait for the page (waitFor) is one protocol call that lasts as long as the wait: the calls'
  // time limit stands above the longest wait asked for (the benchmark's report, ten minutes),
  // or that wait would end at the limit, reported as the page never getting there.
  const browser = await puppeteer.launch({
    executablePath: process.env.TILTCRUSH_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args, protocolTimeout: 660000,
  });
  browser.tiltcrushProfile = profile;
  return browser;
}

export async function closeBrowser(browser) {
  if (!browser) return;
  await browser.close();
  rmSync(browser.tiltcrushProfile, { recursive: true, force: true });
}

// A page of the game with a phone's screen; its console is kept for the failure messages.
// locale: the browser's language (navigator.language); beforeLoad: a script run in the page
// before the game's own; viewport: another screen than the phone's.
export async function openGame(browser, query = '', { newWindow = false, locale = '', beforeLoad = null, viewport = phone } = {}) {
  const page = newWindow ? await newWindowPage(browser) : await browser.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
  if (locale) {
    // A phone set to another language: what the page reads of it.
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(Navigator.prototype, 'language', { get: () => l });
      Object.defineProperty(Navigator.prototype, 'languages', { get: () => [l] });
    }, locale);
  }
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  // Each line with the console's level for it: 'log', 'warn', 'error', or 'page error'.
  page.tiltcrushLog = [];
  page.on('console', (m) => page.tiltcrushLog.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => page.tiltcrushLog.push({ type: 'page error', text: e.message }));
  await page.goto(`${origin}/tiltcrush.html${query}`);
  return page;
}

async function newWindowPage(browser) {
  const session = await browser.target().createCDPSession();
  const { targetId } = await session.send('Target.createTarget', { url: 'about:blank', newWindow: true });
  await session.detach();
  const target = await browser.waitForTarget((t) => t._targetId === targetId);
  return target.page();
}

export function status(page) {
  return page.evaluate(() => window.tiltcrush || null);
}

export async function waitFor(page, predicate, what, timeout = 60000, arg = undefined) {
  try {
    await page.waitForFunction(predicate, { timeout, polling: 100 }, arg);
  } catch (e) {
    const s = await status(page).catch(() => null);
    throw new Error(`${what}: not within ${timeout} ms (status ${JSON.stringify(s)})\n${logText(page)}`);
  }
}

export function waitFrames(page, frames, timeout) {
  return waitFor(page, (n) => window.tiltcrush && window.tiltcrush.frames >= n, `${frames} frames`, timeout, frames);
}

export function saveArtifact(name, bytes) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, name), bytes);
}

// The RGBA pixels of a PNG, decoded by the browser itself (no image library needed).
export async function decodePng(page, png) {
  const data = Buffer.from(png).toString('base64');
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    return { width: image.width, height: image.height, pixels: Array.from(pixels) };
  }, data);
}

// The share of pixels in a rectangle (fractions of the picture) that pass a colour test.
export function share(picture, rect, test) {
  const x0 = Math.round(rect.x0 * picture.width), x1 = Math.round(rect.x1 * picture.width);
  const y0 = Math.round(rect.y0 * picture.height), y1 = Math.round(rect.y1 * picture.height);
  let hits = 0, all = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = 4 * (y * picture.width + x);
      if (test(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2])) ++hits;
      ++all;
    }
  }
  return all ? hits / all : 0;
}

// Where the main menu's Play button sits on the phone's screen (assets/scenes/Game.json).
export const playButton = { x: phone.width * 0.5, y: phone.height * 0.728 };

export const settingsButton = { x: 63, y: 40 };
export const vibrationToggle = { x: 180, y: 267 };  // on the Settings screen

export function logText(page) {
  return page.tiltcrushLog.map((l) => `${l.type}: ${l.text}`).join('\n');
}

// Polls a condition on the test's side (the page's console, say).
export async function until(condition, what, timeout = 10000) {
  for (const end = Date.now() + timeout; Date.now() < end;) {
    if (await condition()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what}: not within ${timeout} ms`);
}

export async function waitScreen(page, name) {
  await waitFor(page, (n) => window.tiltcrush && window.tiltcrush.screen === n, `the screen ${name}`, 20000, name);
}

export async function tapPlay(page) {
  await page.touchscreen.tap(playButton.x, playButton.y);
  await waitFor(page, () => window.tiltcrush && window.tiltcrush.playing, 'the level starts after a tap on Play', 20000);
}

// The player's record as the browser keeps it: the file the game wrote, read by a page that
// loaded it from the browser's storage.
export function savedRecord(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/data/savedData.json'));
    } catch (e) {
      return null;
    }
  });
}
