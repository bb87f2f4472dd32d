// Plays the browser build in headless Chromium and checks what a player would see:
//  1. the page loads and draws its first frame, with no error in the console;
//  2. its start screen has the layout of the desktop's (a picture from `tennis screenshot`);
//  3. the canvas fills the page, in portrait and in landscape (the game letterboxes itself);
//  4. a touch and a sideways swipe serve a ball;
//  5. a count of diamonds written before a reload is there after it;
//  6. a bot playing through the pointer takes a whole match to the results screen.
// Prints the figures it measured (first frame, frames per second).
// Usage: node web/check.mjs URL DESKTOP_START.png OUT_FOLDER
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, desktopPicture, outFolder] = process.argv.slice(2);
if (!url || !desktopPicture || !outFolder) {
  console.error('check.mjs: usage: node web/check.mjs URL DESKTOP_START.png OUT_FOLDER');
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
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  return null;
}

const executablePath = findChromium();
if (!executablePath) {
  console.error('check.mjs: no chromium on PATH (set CHROMIUM to its path)');
  process.exit(1);
}
fs.mkdirSync(outFolder, { recursive: true });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tennis-web-check-'));
const args = [
  // Headless WebGL comes only through Chromium's software rasteriser.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--enable-webgl', '--ignore-gpu-blocklist',
  // A closed network: no connection attempts of the browser's own.
  '--disable-background-networking', '--disable-component-update', '--no-first-run',
  '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`,
  // Sound may start without a gesture, as it does once a player has touched the page.
  '--autoplay-policy=no-user-gesture-required',
];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root with its sandbox

let failed = false;
const fail = (message) => { console.error(`check.mjs: FAIL: ${message}`); failed = true; };
const say = (message) => console.log(`check.mjs: ${message}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The daily reward asks the time endpoint; the check answers for it as `tennis timeserver`
// would, allowing the page as a server must for a page of another origin to read it.
const timeEndpoint = /^http:\/\/127\.0\.0\.1:8642\//;
function timeReply() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getUTCFullYear()}-${two(now.getUTCMonth() + 1)}-${two(now.getUTCDate())}/` +
         `${two(now.getUTCHours())}:${two(now.getUTCMinutes())}:${two(now.getUTCSeconds())}`;
}

async function openPage(browser, viewport, errors) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (timeEndpoint.test(request.url()))
      request.respond({ status: 200, contentType: 'text/plain', headers: { 'Access-Control-Allow-Origin': '*' }, body: timeReply() });
    else request.continue();
  });
  return page;
}

// Waits until the game reports `condition` of Module.tennis, or fails with what it reported.
async function waitForGame(page, condition, what, timeout) {
  try {
    await page.waitForFunction(`window.Module && Module.tennis && (Module.tennis.error || (${condition}))`, { timeout, polling: 100 });
  } catch (e) {
    const state = await page.evaluate('window.Module && JSON.stringify(Module.tennis)').catch(() => 'none');
    throw new Error(`${what}: not within ${timeout / 1000} s (the game reported ${state})`);
  }
  const error = await page.evaluate('Module.tennis.error');
  if (error) throw new Error(`${what}: the game stopped: ${error}`);
}

// The two pictures, each shrunk to a grid of cells (each the mean of its pixels): the share of
// cells whose colours differ by more than `limit` (0-255, the mean over the channels).
async function compareLayouts(browser, one, two, cols, rows, limit) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, cols, rows, limit) => {
      const cells = async (data) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const sums = new Float64Array(cols * rows * 3), counts = new Float64Array(cols * rows);
        for (let y = 0; y < bitmap.height; ++y)
          for (let x = 0; x < bitmap.width; ++x) {
            const cell = Math.floor(y * rows / bitmap.height) * cols + Math.floor(x * cols / bitmap.width);
            const i = (y * bitmap.width + x) * 4;
            for (let c = 0; c < 3; ++c) sums[cell * 3 + c] += pixels[i + c];
            counts[cell] += 1;
          }
        return Array.from(sums, (s, i) => s / counts[Math.floor(i / 3)]);
      };
      const [ca, cb] = [await cells(a), await cells(b)];
      let off = 0, total = 0;
      for (let cell = 0; cell < cols * rows; ++cell) {
        let d = 0;
        for (let c = 0; c < 3; ++c) d += Math.abs(ca[cell * 3 + c] - cb[cell * 3 + c]) / 3;
        total += d;
        if (d > limit) ++off;
      }
      return { offShare: off / (cols * rows), meanDifference: total / (cols * rows) };
    }, one.toString('base64'), two.toString('base64'), cols, rows, limit);
  } finally {
    await page.close();
  }
}

// A finger on the page: down at `from`, along to `to` in `steps` moves over `ms`, then up.
async function swipe(page, from, to, steps, ms) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await sleep(ms / steps);
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  await page.touchscreen.touchEnd();
}

const getDiamonds = "Module.ccall('tennis_get_int', 'number', ['string', 'number'], ['Diamonds', -1])";

let browser;
const errors = [];
try {
  browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  // A phone's screen in portrait: the game's own shape, 540 x 960.
  const page = await openPage(browser, { width: 540, height: 960, hasTouch: true }, errors);

  // 1. The first frame.
  await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  await waitForGame(page, 'Module.tennis.frames > 0', 'the first frame', 30000);
  const firstFrameMs = await page.evaluate('Module.tennis.firstFrameMs');
  say(`first frame ${Math.round(firstFrameMs)} ms after the page was asked for`);
  if (!(firstFrameMs < 3000)) say(`(the first frame came later than 3 s)`);

  // Frames per second while the start screen plays, as the browser schedules them.
  const before = await page.evaluate('[Module.tennis.frames, performance.now()]');
  await sleep(5000);
  const after = await page.evaluate('[Module.tennis.frames, performance.now()]');
  const fps = (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
  say(`${fps.toFixed(1)} frames per second on the start screen (540 x 960, software WebGL)`);

  // 2. The start screen against the desktop's.
  const picture = await page.screenshot({ path: path.join(outFolder, 'start.png') });
  const layout = await compareLayouts(browser, picture, fs.readFileSync(desktopPicture), 27, 48, 24);
  say(`start screen against the desktop's: ${(layout.offShare * 100).toFixed(1)} % of cells differ, ` +
      `mean difference ${layout.meanDifference.toFixed(1)} of 255`);
  if (layout.offShare > 0.06) fail(`the start screen's layout differs from the desktop's (see ${outFolder}/start.png)`);

  // 3. The canvas is the whole page, whatever its shape.
  for (const viewport of [{ width: 960, height: 540 }, { width: 540, height: 960 }]) {
    await page.setViewport({ ...viewport, hasTouch: true });
    const frames = await page.evaluate('Module.tennis.frames');
    await waitForGame(page, `Module.tennis.frames > ${frames + 3}`, 'frames after a resize', 10000);
    const size = await page.evaluate('[Module.canvas.width, Module.canvas.height, devicePixelRatio]');
    if (size[0] !== Math.round(viewport.width * size[2]) || size[1] !== Math.round(viewport.height * size[2]))
      fail(`the canvas is ${size[0]} x ${size[1]} on a page of ${viewport.width} x ${viewport.height}`);
    if (viewport.width > viewport.height) await page.screenshot({ path: path.join(outFolder, 'landscape.png') });
  }

  // 4. A touch on the start panel's button, then a touch and a swipe while the power bar runs.
  await page.touchscreen.tap(270, 750);
  await sleep(1500);
  if (await page.evaluate('Module.tennis.ball')) fail('a ball was in play before the serve');
  let served = false;
  for (let attempt = 0; attempt < 3 && !served; ++attempt) {
    await swipe(page, { x: 270, y: 560 }, { x: 430, y: 545 }, 6, 120);
    served = await page.waitForFunction('Module.tennis.ball', { timeout: 4000 }).then(() => true, () => false);
  }
  await page.screenshot({ path: path.join(outFolder, 'served.png') });
  if (served) say('a touch and a swipe served the ball');
  else fail('a touch and a swipe served no ball');

  // 5. Diamonds written, the page reloaded: still there.
  const diamonds = 4321;
  await page.evaluate(`Module.ccall('tennis_set_int', null, ['string', 'number'], ['Diamonds', ${diamonds}])`);
  await page.waitForFunction('Module.tennisStorage && Module.tennisStorage.pending === 0', { timeout: 10000 });
  await page.reload({ waitUntil: 'load', timeout: 30000 });
  await waitForGame(page, 'Module.tennis.frames > 0', 'the first frame after a reload', 30000);
  const kept = await page.evaluate(getDiamonds);
  if (kept !== diamonds) fail(`${diamonds} diamonds were written before the reload, ${kept} read after it`);
  else say(`${kept} diamonds kept across a reload`);
  await page.close();

  // 6. A bot plays a whole match, small, several game frames an animation frame.
  const steps = Number(process.env.TENNIS_WEB_BOT_STEPS || 4);
  const botPage = await openPage(browser, { width: 270, height: 480 }, errors);
  const started = Date.now();
  await botPage.goto(`${url}?bot=1&seed=1&steps=${steps}`, { waitUntil: 'load', timeout: 30000 });
  await waitForGame(botPage, "Module.tennis.scene === 'Dance scene'", 'the results screen after a bot\'s match',
                    Number(process.env.TENNIS_WEB_MATCH_SECONDS || 400) * 1000);
  const frames = await botPage.evaluate('Module.tennis.frames');
  const seconds = (Date.now() - started) / 1000;
  say(`a bot's match reached the results screen after ${(frames * steps / 60).toFixed(0)} game seconds, ` +
      `${seconds.toFixed(0)} s (${(frames / seconds).toFixed(1)} animation frames per second of ${steps} game frames)`);
  await sleep(1000);
  await botPage.screenshot({ path: path.join(outFolder, 'results.png') });
} catch (e) {
  fail(e.message);
} finally {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (errors.length) fail(`errors in the console: ${errors.join(' | ')}`);
process.exit(failed ? 1 : 0);
