// Loads the proof page in headless Chromium and checks that it reports success, drew the
// cleared frame, and logged no error. Usage: node check.mjs URL SCREENSHOT.png
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, screenshot] = process.argv.slice(2);
if (!url || !screenshot) {
  console.error('check.mjs: usage: node check.mjs URL SCREENSHOT.png');
  process.exit(2);
}
const tools = process.env.TENNIS_WEB_TOOLS;
if (!tools) {
  console.error('check.mjs: TENNIS_WEB_TOOLS must name the folder scripts/web-setup installed puppeteer-core into');
  process.exit(2);
}
let puppeteer;
try {
  puppeteer = createRequire(path.join(path.resolve(tools), 'package.json'))('puppeteer-core');
} catch (e) {
  console.error(`check.mjs: no puppeteer-core in ${tools} (run scripts/web-setup): ${e.code || e.message}`);
  process.exit(1);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const executablePath = findChromium();
if (!executablePath) {
  console.error('check.mjs: no chromium on PATH (set CHROMIUM to its path)');
  process.exit(1);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-proof-profile-'));
const args = [
  // Chromium 156 gives headless WebGL only through its software rasteriser.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--enable-webgl', '--ignore-gpu-blocklist',
  // A closed network: no connection attempts of the browser's own.
  '--disable-background-networking', '--disable-component-update', '--no-first-run',
  '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`,
];
// Chromium refuses to start as root with its sandbox on; users are not root.
if (process.getuid?.() === 0) args.push('--no-sandbox');

let browser;
let failed = false;
const fail = (message) => { console.error(`check.mjs: ${message}`); failed = true; };
try {
  browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 320, height: 240 });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  // Two loads of the page: the second must find the run the first one stored.
  const counts = [];
  for (let load = 1; load <= 2; ++load) {
    const started = Date.now();
    if (load === 1) await page.goto(url, { waitUntil: 'load', timeout: 20000 });
    else await page.reload({ waitUntil: 'load', timeout: 20000 });
    await page.waitForFunction('window.proofResult !== undefined', { timeout: 20000 });
    const result = await page.evaluate('window.proofResult');
    console.log(`check.mjs: load ${load}: ${result} (reported ${Date.now() - started} ms after navigation)`);
    if (!result.startsWith('ok')) { fail(`the page reported: ${result}`); break; }
    await page.waitForFunction('window.proofSynced !== undefined', { timeout: 20000 });
    const synced = await page.evaluate('window.proofSynced');
    if (synced !== 'ok') fail(`writing IndexedDB failed: ${synced}`);
    await page.waitForFunction('window.proofFetched !== undefined', { timeout: 20000 });
    const fetched = await page.evaluate('window.proofFetched');
    console.log(`check.mjs: load ${load}: fetch of index.html: status and bytes ${fetched}`);
    if (!/^200 [1-9]/.test(fetched)) fail(`fetching the page's own file gave ${fetched}`);
    counts.push(Number(/runs=(\d+)/.exec(result)?.[1]));
    if (load === 1) await page.screenshot({ path: screenshot });
  }
  if (counts.length === 2 && counts[1] !== counts[0] + 1)
    fail(`the run count went from ${counts[0]} to ${counts[1]} across a reload`);
  if (errors.length) fail(`console errors: ${errors.join(' | ')}`);
} catch (e) {
  fail(e.message);
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
