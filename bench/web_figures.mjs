// Figures of web pages in Chromium, side by side in one run: the time to the first frame, and the
// processor use of all the browser's processes on the credits, on the menu left alone and in a
// game without input, each against an empty page in the same browser. The menu is measured twice:
// from 2 s after the key that reached it, while the page still looks for game controllers, and
// from more than a minute after that key, when a page without a controller used on it no longer
// does (the browser's polling of controllers costs 2-3 % of a core while it lasts); the empty page
// as long after it opened. In the game, how long a beep waits for a sleeping audio context to run
// again (from resume() to its promise). A fresh browser for every page and run; the pages take
// turns within each run.
// Ten-millisecond ticks over 10 s cannot tell an empty page's 0.1 % from nothing: the menu past its
// minute is measured on over a 60 s window too, and each page's figures are also given against
// the empty page's use over 60 s. Beside them: an empty page running a 60 Hz canvas animation, and
// one that beeps once a second as a game does. The first content (the first frame put on the
// canvas with at least 100,000 pixels that are not black) is timed from the navigation on a fresh
// browser (cold: nothing cached, no service worker, no storage) and again in the same browser once
// its service worker is ready (warm), as is the first paint of a page holding one word.
// usage: node web_figures.mjs BASE_URL PROFILE_ROOT RUNS NAME...   (the pages at BASE_URL/NAME/,
// the empty page at BASE_URL/empty.html, the animation at BASE_URL/animation.html, the beeps at
// BASE_URL/beeps.html, the word at BASE_URL/word.html; MIRA_NODE_MODULES: the folder holding
// playwright-core)
import { createRequire } from 'node:module';
import path from 'node:path';
import { BrowserProcessorSeconds } from '../tests/web/processor_time.mjs';

const require = createRequire(path.join(process.env.MIRA_NODE_MODULES, 'resolve.js'));
const { chromium } = require('playwright-core');

const [baseUrl, profileRoot, runText, ...names] = process.argv.slice(2);
const runs = Number(runText);
const measureMs = 10000;  // how long each processor figure is measured over
const longMs = 60000;     // the long window of the menu past its minute
const quietMs = 65000;    // the menu left alone this long after the last key: past the page's listening minute
const contentPixels = 100000;  // a frame with this many pixels not black is the first content

// Percent of one core the browser uses over the next `measureMs`.
async function ProcessorUse(page) {
  const before = BrowserProcessorSeconds(), start = Date.now();
  await page.waitForTimeout(measureMs);
  return 100 * (BrowserProcessorSeconds() - before) / ((Date.now() - start) / 1000);
}

// Percent of one core over the next `measureMs` and over the next `longMs` from the same start.
async function ShortAndLongUse(page) {
  const before = BrowserProcessorSeconds(), start = Date.now();
  await page.waitForTimeout(measureMs);
  const short = 100 * (BrowserProcessorSeconds() - before) / ((Date.now() - start) / 1000);
  await page.waitForTimeout(Math.max(0, start + longMs - Date.now()));
  return [short, 100 * (BrowserProcessorSeconds() - before) / ((Date.now() - start) / 1000)];
}

// Notes in window.benchContentAt the time of the first frame put on a canvas with at least
// `pixels` pixels that are not black. The canvas is counted after the page's task, so that the
// count does not delay what the page does next.
function TimeFirstContent(pixels) {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...place) {
    const at = performance.now();
    const result = put.call(this, image, ...place);
    if (window.benchContentAt === undefined) {
      setTimeout(() => {
        const shown = this.getImageData(0, 0, this.canvas.width, this.canvas.height).data;
        let lit = 0;
        for (let i = 0; i < shown.length; i += 4) lit += shown[i] || shown[i + 1] || shown[i + 2] ? 1 : 0;
        if (lit >= pixels) window.benchContentAt ??= at;
      });
    }
    return result;
  };
}

// Milliseconds from the navigation to the page's first content.
async function FirstContent(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.benchContentAt !== undefined, null, { timeout: 15000, polling: 20 });
  return page.evaluate(() => window.benchContentAt);
}

// Milliseconds from the navigation to the first paint.
async function FirstPaint(page, url) {
  await page.goto(url);
  const handle = await page.waitForFunction(() => performance.getEntriesByName('first-paint')[0]?.startTime, null, { timeout: 15000, polling: 20 });
  return handle.jsonValue();
}

// Whether each [x, y, [r, g, b]] holds on the canvas within `seconds`.
async function Shows(page, facts, seconds) {
  try {
    await page.waitForFunction((facts) => {
      const context = document.getElementById('screen').getContext('2d');
      return facts.every(([x, y, colour]) => context.getImageData(x, y, 1, 1).data.slice(0, 3).every((v, i) => v === colour[i]));
    }, facts, { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    return false;
  }
}

const titleGreen = [0x11, 0x99, 0x00], boxOutline = [0x33, 0x22, 0x55], black = [0, 0, 0];
const menuFacts = [[5, 5, titleGreen], [208, 200, boxOutline]];
const wellFacts = [[127, 63, black], [320, 288, black]];

async function Click(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 400, { delay: 90 });
}

// Collects, for each resume() of a suspended audio context, the milliseconds until it runs.
function TimeResumes() {
  window.benchResumes = [];
  const resume = AudioContext.prototype.resume;
  AudioContext.prototype.resume = function () {
    const asleep = this.state === 'suspended', start = performance.now();
    const resumed = resume.call(this);
    if (asleep) resumed.then(() => window.benchResumes.push(performance.now() - start));
    return resumed;
  };
}

async function Measure(name, run) {
  const context = await chromium.launchPersistentContext(path.join(profileRoot, `${name}-${run}`), {
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: { width: 1200, height: 800 },
  });
  const page = context.pages()[0] ?? await context.newPage();
  const figures = {};
  try {
    if (references.includes(name)) {
      await page.goto(`${baseUrl}${name}.html`);
      await page.waitForTimeout(2000);
      figures[name] = await ProcessorUse(page);
      return figures;
    }
    if (name === 'empty') {
      figures.paintCold = await FirstPaint(page, `${baseUrl}word.html`);
      figures.paintWarm = await FirstPaint(page, `${baseUrl}word.html`);
      await page.goto(`${baseUrl}empty.html`);
      await page.waitForTimeout(2000);
      const idleAt = Date.now();
      figures.idle = await ProcessorUse(page);
      await page.waitForTimeout(Math.max(0, idleAt + quietMs - Date.now()));
      [figures.quiet, figures.quietLong] = await ShortAndLongUse(page);
      return figures;
    }
    await page.addInitScript(TimeResumes);
    await page.addInitScript(TimeFirstContent, contentPixels);
    figures.contentCold = await FirstContent(page, `${baseUrl}${name}/`);
    await page.waitForFunction(() => window.Module?.miraPage?.firstFrameAt !== undefined, null, { timeout: 15000, polling: 20 });
    figures.firstFrame = await page.evaluate(() => Module.miraPage.firstFrameAt);
    await page.waitForTimeout(2000);
    figures.credits = await ProcessorUse(page);
    let menu = false, lastKeyAt = 0;
    for (let attempt = 0; attempt < 5 && !menu; ++attempt) {
      await page.keyboard.press('a');
      lastKeyAt = Date.now();
      menu = await Shows(page, menuFacts, 3);
    }
    if (!menu) throw new Error(`${name}: no menu after the credits`);
    await page.waitForTimeout(2000);
    figures.idle = await ProcessorUse(page);
    await page.waitForTimeout(Math.max(0, lastKeyAt + quietMs - Date.now()));
    [figures.quiet, figures.quietLong] = await ShortAndLongUse(page);
    await Click(page, 300, 136);  // "ゲームをはじめる"
    if (!await Shows(page, wellFacts, 5)) throw new Error(`${name}: no game after the first menu button`);
    const resumesBefore = await page.evaluate(() => window.benchResumes.length);
    figures.game = await ProcessorUse(page);
    const resumes = await page.evaluate((from) => window.benchResumes.slice(from), resumesBefore);
    if (resumes.length) figures.resume = Median(resumes);
    await page.evaluate(() => navigator.serviceWorker?.ready);
    figures.contentWarm = await FirstContent(page, `${baseUrl}${name}/`);
    return figures;
  } finally {
    await context.close();
  }
}

const pages = ['empty', ...names];
// Shown in the empty page's column, each measured in a browser of its own: a page that made sound
// leaves the browser's audio service busy for a while after it.
const references = ['animation', 'beeps'];
const seen = {};  // page -> figure -> values
for (let run = 1; run <= runs; ++run) {
  for (const name of [...pages, ...references]) {
    const figures = await Measure(name, run);
    const column = references.includes(name) ? 'empty' : name;
    for (const [figure, value] of Object.entries(figures)) {
      ((seen[column] ??= {})[figure] ??= []).push(value);
      console.log(`run ${run} ${column} ${figure} ${value.toFixed(2)}`);
    }
  }
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const emptyIdle = Median(seen.empty.idle), emptyQuiet = Median(seen.empty.quiet);
const emptyLong = Median(seen.empty.quietLong);
const paintCold = Median(seen.empty.paintCold), paintWarm = Median(seen.empty.paintWarm);
const rows = [
  ['idle menu, % of a core', 'idle', (v) => v.toFixed(2), 'in the listening minute'],
  ['idle menu / empty page', 'idle', (v) => (v / emptyIdle).toFixed(2), 'in the listening minute'],
  ['idle menu after 65 s, % of a core', 'quiet', (v) => v.toFixed(2), 'target <= 2x the empty page'],
  ['idle menu after 65 s / empty page', 'quiet', (v) => (v / emptyQuiet).toFixed(2), 'target <= 2'],
  ['credits, % of a core', 'credits', (v) => v.toFixed(2), 'target <= 3'],
  ['game without input, % of a core', 'game', (v) => v.toFixed(2), 'target <= 3'],
  ['first frame after navigation, ms', 'firstFrame', (v) => v.toFixed(0), 'target <= 150'],
  ['beep waits for the audio to wake, ms', 'resume', (v) => v.toFixed(1), 'median of the game\'s beeps'],
  ['idle menu after 65 s over 60 s, % of a core', 'quietLong', (v) => v.toFixed(3), 'empty: the empty page'],
  ['idle menu after 65 s over 60 s / empty', 'quietLong', (v) => (v / emptyLong).toFixed(2), 'target <= 1.5'],
  ['credits / empty page over 60 s', 'credits', (v) => (v / emptyLong).toFixed(1), 'target <= 3'],
  ['game without input / empty page over 60 s', 'game', (v) => (v / emptyLong).toFixed(1), 'target <= 3'],
  ['60 Hz canvas animation, % of a core', 'animation', (v) => v.toFixed(2), 'an empty page animating a canvas'],
  ['a beep a second, % of a core', 'beeps', (v) => v.toFixed(2), 'an empty page beeping as a game does'],
  ['first content, cold, ms', 'contentCold', (v) => v.toFixed(0), 'empty: first paint of a word'],
  ['first content, cold / empty page', 'contentCold', (v) => (v / paintCold).toFixed(2), 'target <= 2'],
  ['first content, warm, ms', 'contentWarm', (v) => v.toFixed(0), 'empty: first paint of a word'],
  ['first content, warm / empty page', 'contentWarm', (v) => (v / paintWarm).toFixed(2), 'target <= 2'],
];
// The empty page's own figures in the rows that compare pages with it.
Object.assign(seen.empty, {contentCold: seen.empty.paintCold, contentWarm: seen.empty.paintWarm});
console.log(`\nfigure (min / median of ${runs} runs)`.padEnd(40) + pages.map((n) => n.padStart(18)).join('') + '  ');
for (const [label, figure, show, target] of rows) {
  const cells = pages.map((name) => {
    const values = seen[name]?.[figure];
    return (values ? `${show(Math.min(...values))} / ${show(Median(values))}` : '-').padStart(18);
  });
  console.log(label.padEnd(40) + cells.join('') + '  ' + target);
}
