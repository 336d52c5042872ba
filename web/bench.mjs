// The crowd benchmark in the browser, as `tiltcrush --bench-crowd N --headless` runs it natively:
//   node web/bench.mjs [N] [FRAMES]   (scripts/web.sh bench N) prints the page's report line.
import { closeBrowser, launchBrowser, openGame, startServer, waitFor } from './tests/harness.js';

const crowd = Number(process.argv[2] || 500);
const frames = Number(process.argv[3] || 600);
const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openGame(browser, `?bench-crowd=${crowd}&frames=${frames}`);
  await waitFor(page, () => window.tiltcrush && window.tiltcrush.bench, 'the benchmark report', 300000);
  console.log(await page.evaluate(() => window.tiltcrush.bench));
} finally {
  await closeBrowser(browser);
  server.kill();
}
