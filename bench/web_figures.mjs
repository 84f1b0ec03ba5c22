// Figures of web pages in Chromium, side by side in one run: the time to the first frame, and the
// processor use of all the browser's processes on the credits, on the menu left alone and in a
// game without input, each against an empty page in the same browser. The menu is measured twice:
// from 2 s after the key that reached it, while the page still looks for game controllers, and
// from more than a minute after that key, when a page without a controller used on it no longer
// does (the browser's polling of controllers costs 2-3 % of a core while it lasts); the empty page
// as long after it opened. In the game, how long a beep waits for a sleeping audio context to run
// again (from resume() to its promise). A fresh browser for every page and run; the pages take
// turns within each run.
// usage: node web_figures.mjs BASE_URL PROFILE_ROOT RUNS NAME...   (the pages at BASE_URL/NAME/,
// the empty page at BASE_URL/empty.html; MIRA_NODE_MODULES: the folder holding playwright-core)
import { createRequire } from 'node:module';
import path from 'node:path';
import { BrowserProcessorSeconds } from '../tests/web/processor_time.mjs';

const require = createRequire(path.join(process.env.MIRA_NODE_MODULES, 'resolve.js'));
const { chromium } = require('playwright-core');

const [baseUrl, profileRoot, runText, ...names] = process.argv.slice(2);
const runs = Number(runText);
const measureMs = 10000;  // how long each processor figure is measured over
const quietMs = 65000;    // the menu left alone this long after the last key: past the page's listening minute

// Percent of one core the browser uses over the next `measureMs`.
async function ProcessorUse(page) {
  const before = BrowserProcessorSeconds(), start = Date.now();
  await page.waitForTimeout(measureMs);
  return 100 * (BrowserProcessorSeconds() - before) / ((Date.now() - start) / 1000);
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
    if (name === 'empty') {
      await page.goto(`${baseUrl}empty.html`);
      await page.waitForTimeout(2000);
      const idleAt = Date.now();
      figures.idle = await ProcessorUse(page);
      await page.waitForTimeout(Math.max(0, idleAt + quietMs - Date.now()));
      figures.quiet = await ProcessorUse(page);
      return figures;
    }
    await page.addInitScript(TimeResumes);
    await page.goto(`${baseUrl}${name}/`);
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
    figures.quiet = await ProcessorUse(page);
    await Click(page, 300, 136);  // "ゲームをはじめる"
    if (!await Shows(page, wellFacts, 5)) throw new Error(`${name}: no game after the first menu button`);
    const resumesBefore = await page.evaluate(() => window.benchResumes.length);
    figures.game = await ProcessorUse(page);
    const resumes = await page.evaluate((from) => window.benchResumes.slice(from), resumesBefore);
    if (resumes.length) figures.resume = Median(resumes);
    return figures;
  } finally {
    await context.close();
  }
}

const pages = ['empty', ...names];
const seen = {};  // page -> figure -> values
for (let run = 1; run <= runs; ++run) {
  for (const name of pages) {
    const figures = await Measure(name, run);
    for (const [figure, value] of Object.entries(figures)) {
      ((seen[name] ??= {})[figure] ??= []).push(value);
      console.log(`run ${run} ${name} ${figure} ${value.toFixed(2)}`);
    }
  }
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const emptyIdle = Median(seen.empty.idle), emptyQuiet = Median(seen.empty.quiet);
const rows = [
  ['idle menu, % of a core', 'idle', (v) => v.toFixed(2), 'in the listening minute'],
  ['idle menu / empty page', 'idle', (v) => (v / emptyIdle).toFixed(2), 'in the listening minute'],
  ['idle menu after 65 s, % of a core', 'quiet', (v) => v.toFixed(2), 'target <= 2x the empty page'],
  ['idle menu after 65 s / empty page', 'quiet', (v) => (v / emptyQuiet).toFixed(2), 'target <= 2'],
  ['credits, % of a core', 'credits', (v) => v.toFixed(2), 'target <= 3'],
  ['game without input, % of a core', 'game', (v) => v.toFixed(2), 'target <= 3'],
  ['first frame after navigation, ms', 'firstFrame', (v) => v.toFixed(0), 'target <= 150'],
  ['beep waits for the audio to wake, ms', 'resume', (v) => v.toFixed(1), 'median of the game\'s beeps'],
];
console.log(`\nfigure (min / median of ${runs} runs)`.padEnd(40) + pages.map((n) => n.padStart(18)).join('') + '  ');
for (const [label, figure, show, target] of rows) {
  const cells = pages.map((name) => {
    const values = seen[name]?.[figure];
    return (values ? `${show(Math.min(...values))} / ${show(Median(values))}` : '-').padStart(18);
  });
  console.log(label.padEnd(40) + cells.join('') + '  ' + target);
}
