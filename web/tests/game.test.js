// The web build in Debian's Chromium, played as on a phone: touch, saved progress, two tabs.
// The tests share one browser profile and run in order: the later ones go on from the progress
// the earlier ones saved, as a player's browser would.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  closeBrowser, decodePng, launchBrowser, logText, openGame, saveArtifact, savedRecord, settingsButton, share, startServer,
  status, tapPlay, until, vibrationToggle, waitFor, waitFrames, waitScreen,
} from './harness.js';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await closeBrowser(browser);
  if (server) server.kill();
});

const greenish = (r, g, b) => g > 150 && g > r + 60 && g > b + 60;
const slateBlue = (r, g, b) => b > 110 && b > r + 25 && b > g + 15;
const white = (r, g, b) => r > 225 && g > 225 && b > 225;

describe('the web game', () => {
  test('opens on the main menu, drawn at the phone\'s pixel density', async () => {
    const loaded = Date.now();
    const page = await openGame(browser);
    await waitFrames(page, 30, 30000);
    const s = await status(page);
    console.log(`first frame ${Math.round(s.firstFrameAt)} ms after the page began loading (${Date.now() - loaded} ms to 30 frames)`);
    assert.equal(s.playing, false, 'the menu waits for Play');
    assert.equal(s.savedLevel, 0, 'a first visit starts at the first level');
    const size = await page.evaluate(() => [canvas.width, canvas.height, getComputedStyle(cover).display]);
    assert.deepEqual(size, [720, 1280, 'none'], 'canvas at devicePixelRatio 2, loading cover gone');
    const png = await page.screenshot({ type: 'png' });
    saveArtifact('web_menu.png', png);
    const picture = await decodePng(page, png);
    // The Play button's green across the lower middle, the settings button's slate blue at the
    // top left, and the white of the title and the ball.
    assert.ok(share(picture, { x0: 0.3, x1: 0.7, y0: 0.69, y1: 0.7 }, greenish) > 0.8, 'the Play button is green');
    assert.ok(share(picture, { x0: 0.042, x1: 0.075, y0: 0.05, y1: 0.08 }, slateBlue) > 0.8, 'the Settings button');
    assert.ok(share(picture, { x0: 0.25, x1: 0.75, y0: 0.12, y1: 0.22 }, white) > 0.05, 'the level title');
    const scrolls = await page.evaluate(() => [document.scrollingElement.scrollHeight <= innerHeight,
      getComputedStyle(document.body).touchAction, getComputedStyle(document.body).userSelect]);
    assert.deepEqual(scrolls, [true, 'none', 'none'], 'nothing scrolls, zooms or selects');
    await page.close();
  });

  test('a touch drag up the screen tilts the level and the ball rolls away up the board', async () => {
    const page = await openGame(browser, '', {
      beforeLoad: () => {
        window.tcVibrations = [];
        navigator.vibrate = (ms) => { window.tcVibrations.push(ms); return true; };
      },
    });
    await waitFrames(page, 10, 30000);
    await tapPlay(page);
    // The tap on Play is felt: the light pulse of every control, through the browser's vibrator.
    assert.deepEqual(await page.evaluate(() => window.tcVibrations), [25]);
    // And logged as the game's information, not as a warning.
    assert.deepEqual(page.tiltcrushLog.filter((l) => /^Vibrate /.test(l.text)), [{ type: 'log', text: 'Vibrate SMALL' }],
      logText(page));
    await new Promise((r) => setTimeout(r, 600));  // the ball settles on the floor
    const before = await status(page);
    // As the native game test drags: from a little below the middle, up a sixth of the screen.
    const x = 180, y = 370;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(x, y - 10 * i);
      await new Promise((r) => setTimeout(r, 16));
    }
    await new Promise((r) => setTimeout(r, 1000));
    const held = await status(page);
    await page.touchscreen.touchEnd();
    assert.ok(held.playing, 'still playing');
    assert.ok(held.tilt[0] > 5, `tilted about x, +z side down (tilt ${held.tilt})`);
    assert.ok(held.ball[2] - before.ball[2] > 1, `the ball rolled toward +z (${before.ball} -> ${held.ball})`);
    assert.ok(Math.abs(held.ball[0] - before.ball[0]) < 0.5, `and not sideways (${before.ball} -> ${held.ball})`);
    await page.close();
  });

  test('the autopilot wins the first level in two tabs at once, and the record stays whole', async () => {
    // Two windows, not two tabs of one window: a tab in the background gets no frames.
    const first = await openGame(browser, '?autoplay', { newWindow: true });
    const second = await openGame(browser, '?autoplay&seed=2', { newWindow: true });
    for (const page of [first, second]) {
      await waitFor(page, () => window.tiltcrush && window.tiltcrush.wins >= 1, 'the autopilot wins level 1', 180000);
      const s = await status(page);
      assert.equal(s.savedLevel, 1, 'the win moved the saved level on');
    }
    // Each tab's save reaches the browser's storage once its sync ends.
    await new Promise((r) => setTimeout(r, 1500));
    await first.close();
    await second.close();
  });

  test('a reload goes on from the saved level, read back from the browser\'s storage', async () => {
    const page = await openGame(browser);
    await waitFrames(page, 10, 30000);
    const s = await status(page);
    assert.equal(s.savedLevel, 1, 'level 2 is next');
    const record = JSON.parse(await savedRecord(page));
    assert.ok(record.inventory && Array.isArray(record.inventory.keys), `a whole record: ${JSON.stringify(record)}`);
    assert.ok(!page.tiltcrushLog.some((l) => /could not|broken|unreadable/i.test(l.text)), logText(page));
    await page.close();
  });

  test('a save the browser\'s storage refuses is logged and retried, and the stored record stays whole', async () => {
    const page = await openGame(browser);
    await waitScreen(page, 'MainMenu');
    // The next copy to IndexedDB fails, as it does when the quota is full.
    await page.evaluate(() => {
      const reconcile = IDBFS.reconcile;
      let failures = 1;
      IDBFS.reconcile = (src, dst, callback) => (dst.type === 'remote' && failures-- > 0
        ? callback(new Error('QuotaExceededError')) : reconcile(src, dst, callback));
    });
    await page.touchscreen.tap(settingsButton.x, settingsButton.y);
    await waitScreen(page, 'Settings');
    await page.touchscreen.tap(vibrationToggle.x, vibrationToggle.y);  // switched off: saved at once
    await until(() => page.tiltcrushLog.some((l) => l.type === 'warn' && /could not be stored.*retrying/.test(l.text)),
      'the refused save is logged, as a warning');
    // Meanwhile the browser keeps the record as it was before: another page reads it whole.
    const meanwhile = await openGame(browser);
    await waitFrames(meanwhile, 5, 30000);
    assert.equal(JSON.parse(await savedRecord(meanwhile)).vibrationEnabled, true, 'the previous record');
    await meanwhile.close();
    await new Promise((r) => setTimeout(r, 3000));  // the retry
    const later = await openGame(browser);
    await waitFrames(later, 5, 30000);
    assert.equal(JSON.parse(await savedRecord(later)).vibrationEnabled, false, 'the retried save arrived');
    await later.close();
    await page.close();
  });

  test('the browser\'s back button and Escape close the settings, and the page stays', async () => {
    const page = await openGame(browser);
    await waitScreen(page, 'MainMenu');
    const address = page.url();
    for (const back of [() => page.evaluate(() => history.back()), () => page.keyboard.press('Escape')]) {
      await page.touchscreen.tap(settingsButton.x, settingsButton.y);
      await waitScreen(page, 'Settings');
      await back();
      await waitScreen(page, 'MainMenu');
    }
    assert.equal(page.url(), address);
    await page.close();
  });

  test('speaks the browser\'s language', async () => {
    for (const [locale, code] of [['ru-RU', 'ru'], ['ja', 'ja'], ['en-GB', 'en']]) {
      const page = await openGame(browser, '', { locale });
      await waitFor(page, () => window.tiltcrush && window.tiltcrush.locale, 'a locale', 20000);
      assert.equal((await status(page)).locale, code, locale);
      await page.close();
    }
  });

  test('sound held back by the browser starts on the first touch', async () => {
    const page = await openGame(browser);
    await waitFrames(page, 10, 30000);
    // As a phone's browser starts it: suspended until the player touches the page.
    const states = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
    await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
    assert.deepEqual(await states(), ['suspended']);
    await page.touchscreen.tap(180, 320);
    await waitFor(page, () => Object.values(AL.contexts).every((c) => c.audioCtx.state === 'running'),
      'the sound running after a touch', 5000);
    await page.close();
  });

  test('without WebGL 2 the page says so instead of starting', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(`http://127.0.0.1:${process.env.TILTCRUSH_WEB_PORT || 8432}/tiltcrush.html`);
    await new Promise((r) => setTimeout(r, 1500));
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    assert.match(text, /WebGL 2/);
    assert.equal(await status(page), null, 'the game never started');
    await page.close();
  });

  // Last: the benchmark plays a level of its own. Its crushes, effects and the saves they bring
  // (each copied to IndexedDB, whose completion comes back into the game) reach the heap never.
  test('the crowd benchmark\'s frames take nothing from the heap', async () => {
    const page = await openGame(browser, '?bench-crowd=100&frames=300&headless');
    await waitFor(page, () => window.tiltcrush && window.tiltcrush.bench, 'the benchmark report', 60000);
    const report = await page.evaluate(() => window.tiltcrush.bench);
    assert.match(report, /crushed/, report);
    assert.match(report, /\(0 in all\)/, report);
    await page.close();
  });
});
