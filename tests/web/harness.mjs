// What the browser tests share: the site served on 127.0.0.1, Debian's Chromium with the pinned
// clock in every page, a tab's screen readers, pointer and waits, and the checks with their tally
// and exit status. Each test file holds only its own steps and checks.
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import path from 'node:path';
import * as reading from './screen_reading.mjs';
import { pinnedClockScript, StartPinned } from './pinned_clock.mjs';

const require = createRequire(path.join(process.env.MIRA_NODE_MODULES, 'resolve.js'));
export const { chromium } = require('playwright-core');

// ---- the checks

const failures = [];
let passed = 0;
export function Check(condition, what) {
  if (condition) {
    ++passed;
    console.log(`ok   ${what}`);
  } else {
    console.log(`FAIL ${what}`);
    failures.push(what);
  }
}

// Runs the test's steps (a throw is a failure, the rest not run), then `last` whatever happened
// (closing checks, closing the browser); prints the tally and exits 1 if any check failed.
export async function Run(steps, last = async () => {}) {
  for (const part of [steps, last]) {
    try {
      await part();
    } catch (error) {
      Check(false, `the test stopped: ${error.stack}`);
    }
  }
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

// ---- the server and the browser

// Serves `folder` on 127.0.0.1 at a port the system picks, until this process ends; its address.
export async function Serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', folder],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  process.on('exit', () => server.kill());
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/ port (\d+)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (status) => reject(new Error(`the web server ended (${status}): ${said}`)));
  });
  return `http://127.0.0.1:${port}/`;
}

export const browserArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                            '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Debian's Chromium on a profile of its own; every page in it runs on the pinned clock.
export async function OpenBrowser(profileDir, options = {}) {
  const context = await chromium.launchPersistentContext(profileDir,
                                                         { executablePath: '/usr/bin/chromium', args: browserArgs, ...options });
  await context.addInitScript(pinnedClockScript);
  return context;
}

// The state of the page's active service worker once it is done activating (a busy machine may
// still be at it when `ready` comes), or after 10 s; null when none is active.
export function ActiveWorkerState(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then((registration) => {
    const worker = registration.active;
    if (!worker || worker.state !== 'activating') return worker && worker.state;
    return new Promise((done) => {
      worker.addEventListener('statechange', () => done(worker.state));
      setTimeout(() => done(worker.state), 10000);
    });
  }));
}

// ---- a tab of the page

// A new game: six blocks on the bottom row, nothing above them but the falling block.
export function IsNewWell(columns) {
  return columns.every((cells) => cells[6] !== 0) && columns.flat().filter((digit, i) => i % 7 !== 6 && digit !== 0).length <= 1;
}

const wholeScreen = [0, 0, 640, 400];

// A tab of the page with the screen read back and pointed at in the game's own 640x400 pixels.
// `name` heads its error messages; `errors` collects what `watch` says: errors on the page and
// those logged to its console ('all'), errors on the page alone ('page'), or nothing ('none').
export class Tab {
  constructor(page, { name = '', watch = 'all' } = {}) {
    this.page = page;
    this.name = name;
    this.errors = [];
    if (watch !== 'none') page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
    if (watch === 'all') {
      page.on('console', (message) => { if (message.type() === 'error') this.errors.push(`console error: ${message.text()}`); });
    }
  }
  static async First(context, options) { return new Tab(context.pages()[0] ?? await context.newPage(), options); }

  Wait(ms) { return this.page.waitForTimeout(ms); }
  Pixels(points) { return reading.Pixels(this.page, points); }
  WaitForPixels(facts, seconds) { return reading.WaitForPixels(this.page, facts, seconds); }
  WaitFor(probe, test, seconds) { return reading.WaitFor(this.page, probe, test, seconds); }
  Well() { return reading.WellDigits(this.page); }
  WellCells() { return reading.WellCells(this.page); }
  Falling() { return reading.FallingBlock(this.page); }
  // The page's first frame: the credits screen.
  FirstScreen() { return this.WaitForPixels(reading.creditsFacts, 15); }

  async ScreenPoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 400 };
  }
  // A click at screen pixel (x, y), held as long as a child holds it (a release that arrives
  // while the program waits must not upset the page).
  async ClickScreen(x, y) {
    const point = await this.ScreenPoint(x, y);
    await this.page.mouse.click(point.x, point.y, { delay: 90 });
  }
  async TapScreen(x, y) {
    const point = await this.ScreenPoint(x, y);
    await this.page.touchscreen.tap(point.x, point.y);
  }
  // From the menu: the rules screen, blocks of 1 to 9, "きめたよ"; true once the menu is back.
  async ChooseOneToNine() {
    if (!await this.PressUntil(() => this.ClickScreen(300, 168), reading.rulesFacts)) return false;
    const nine = [[...reading.digitButtonFaces[0], reading.raisedFace], [...reading.digitButtonFaces[1], reading.pressedFace]];
    if (!await this.PressUntil(() => this.ClickScreen(480, 120), nine)) return false;
    return this.PressUntil(() => this.ClickScreen(472, 360), reading.menuFacts);
  }
  // Whether the screen shows `what` now: pixel facts [x, y, colour], or a probe of the screen
  // (a function) that is true once it does; and waiting up to `seconds` until it does.
  async Shows(what) { return Array.isArray(what) ? reading.PixelsHold(this.page, what) : Boolean(await what()); }
  async WaitToShow(what, seconds) {
    return Array.isArray(what) ? this.WaitForPixels(what, seconds) : Boolean(await this.WaitFor(what, Boolean, seconds));
  }
  // Presses (a click, a tap, a key, a controller button) until the screen shows `shows`; true once
  // it does. A press can be lost, and more so on a slow machine: the credits screen loses a key
  // typed just as a round of its animation begins, a screen still busy with the press before it
  // misses a tap. The first press gets `seconds` to show, each next one `seconds` more (a machine
  // that is slow to show is given longer). A press that would act again where it lands a
  // second time (on the next screen's button at that place, an arrow that moves the block on) names
  // the screen it is pressed on, `still`: it is pressed again only once that screen shows
  // unchanged, so a press that was taken but is slow to show is never doubled. Without `still`,
  // the press must be one that a second time changes nothing.
  async PressUntil(press, shows, { still = null, seconds = 3, attempts = 5 } = {}) {
    let presses = 0;
    for (let attempt = 0; attempt < attempts; ++attempt) {
      if (presses > 0) {
        const seen = still === null ? 'still'
          : await this.WaitFor(async () => (await this.Shows(shows) ? 'shown' : await this.Shows(still) ? 'still' : ''),
                               (state) => state !== '', seconds);
        if (seen === 'shown') return true;
        if (seen !== 'still') continue;  // neither yet (a screen being drawn): give it another while
        console.log(`     pressed again (press ${presses + 1}): what was pressed did not show within ${seconds * presses} s`);
      }
      await press();
      ++presses;
      if (await this.WaitToShow(shows, seconds * presses)) return true;
    }
    return false;
  }
  // The print of a screen area once it stays the same for a moment (a screen being drawn, a
  // button going up again); `seconds` at most.
  async SettledPrint(area = wholeScreen, seconds = 5) {
    let last = await reading.AreaPrint(this.page, area);
    for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
      await this.Wait(150);
      const now = await reading.AreaPrint(this.page, area);
      if (now === last) break;
      last = now;
    }
    return last;
  }
  // A probe that is true while the screen's `area` ([x, y, width, height], the whole screen unless
  // given) is as it is now, once settled: the `still` of a press whose next screen has no facts of
  // its own (a key of the name keyboard, a page turned).
  async UnchangedProbe(area = wholeScreen) {
    const before = await this.SettledPrint(area);
    return async () => await reading.AreaPrint(this.page, area) === before;
  }
  // Presses until the screen's `area` is no longer what it was, pressed again only while it still is.
  async PressUntilChanged(press, area = wholeScreen) {
    const Unchanged = await this.UnchangedProbe(area);
    return this.PressUntil(press, async () => !await Unchanged(), { still: Unchanged });
  }
  // Starts a game by `start` (a press on `from`: the menu, or the game-over box) at the pinned
  // time of day (pinned_clock.mjs): the same well on every run; a press tried again is made at
  // that time again. The well's digits once it is a new game's (or as last seen), and the time
  // pinned at.
  async StartGame(start, from = reading.menuFacts) {
    const NewGame = async () => IsNewWell(await this.Well());
    const { value, pinnedAt } = await StartPinned(this.page, (pinAgain) => {
      let pressed = false;
      const press = async () => {
        if (pressed) await pinAgain();
        pressed = true;
        await start();
      };
      return this.PressUntil(press, NewGame, { still: from, seconds: 1.5 });
    }, () => this.Well(), IsNewWell);
    console.log(`     a game started at ${pinnedAt}: ${JSON.stringify(value)}`);
    return value;
  }
  CheckNoErrors() {
    const prefix = this.name ? `${this.name}: ` : '';
    Check(this.errors.length === 0, `${prefix}no errors on the page${this.errors.length ? ': ' + this.errors.join('; ') : ''}`);
  }
}
