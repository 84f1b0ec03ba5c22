// The page with a game controller: a fake one (a stubbed navigator.getGamepads) passes the credits,
// starts a game and moves the falling block, held to repeat on into the game-over box, which waits
// for it to be pressed again, then pauses the next game with Start; the page reads controllers only
// while one is connected. Under a fake clock, the controller script alone listens for controllers
// in bursts for a minute after it opens and after each key, click and showing, and always once a
// controller has been used.
// usage: node gamepad.mjs SITE_DIR PROFILE_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { creditsFacts, menuHighlightFacts, menuPlainFacts, titleGreen, twoChoiceBoxFacts, TwoChoiceHighlight, TwoChoicePlain,
         wellFacts } from './screen_reading.mjs';

const [siteDir, profileDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const context = await OpenBrowser(profileDir, { viewport: { width: 1200, height: 800 } });
const tab = await Tab.First(context, { watch: 'page' });
const page = tab.page;

// The fake controller in the standard layout: 17 buttons, 4 axes, set by the test through
// window.fakePad; navigator.getGamepads counts its calls; window.padListeners holds the
// window's 'gamepadconnected' listeners.
function FakePad() {
  const pad = {index: 0, id: 'fake pad', mapping: 'standard', connected: false, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  window.fakePad = pad;
  window.gamepadReads = 0;
  navigator.getGamepads = () => {
    ++window.gamepadReads;
    return pad.connected ? [pad] : [null];
  };
  const listeners = window.padListeners = new Set();
  const add = window.addEventListener, remove = window.removeEventListener;
  window.addEventListener = function (type, listener, ...rest) {
    if (type === 'gamepadconnected') listeners.add(listener);
    return add.call(this, type, listener, ...rest);
  };
  window.removeEventListener = function (type, listener, ...rest) {
    if (type === 'gamepadconnected') listeners.delete(listener);
    return remove.call(this, type, listener, ...rest);
  };
}
await page.addInitScript(FakePad);

const Reads = () => page.evaluate(() => window.gamepadReads);
async function Connect(connected) {
  await page.evaluate((connected) => {
    fakePad.connected = connected;
    window.dispatchEvent(Object.assign(new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected'),
                                       {gamepad: fakePad}));
  }, connected);
}
// Button `number` down, or up.
async function Button(number, down) {
  await page.evaluate(([number, down]) => { fakePad.buttons[number] = {pressed: down, value: down ? 1 : 0}; },
                      [number, down]);
}
// A press held for two frames and more, then let go.
async function Tap(number) {
  await Button(number, true);
  await page.waitForTimeout(100);
  await Button(number, false);
  await page.waitForTimeout(100);
}

// The one falling block: the column (1-6) of the one cell in rows 0-5 of the well whose left
// edge is black (every digit picture has one); 0 for none or several.
async function BlockColumn() {
  return page.evaluate(() => {
    const context = document.getElementById('screen').getContext('2d');
    const found = [];
    for (let row = 0; row <= 5; ++row) {
      for (let column = 1; column <= 6; ++column) {
        const [r, g, b] = context.getImageData(96 + 32 * column, 64 + 32 * row + 16, 1, 1).data;
        if (r === 0 && g === 0 && b === 0) found.push(column);
      }
    }
    return found.length === 1 ? found[0] : 0;
  });
}
const WaitFor = (probe, test, seconds) => tab.WaitFor(probe, test, seconds);

// The controller script alone on a page under a fake clock, so that minutes pass at once; in a
// browser of its own, as the clock is its whole browser's.
async function ListeningWindow() {
  const aloneBrowser = await OpenBrowser(`${profileDir}-alone`);
  const alone = await aloneBrowser.newPage();
  const errors = [];
  alone.on('pageerror', (error) => errors.push(error.message));
  await alone.addInitScript(FakePad);
  await alone.route(`${url}pad_alone.html`, (route) => route.fulfill({
    contentType: 'text/html', body: '<!doctype html><title>pad</title><script src="gamepad.js"></script>'}));
  await alone.clock.install();
  await alone.clock.pauseAt(Date.now() + 1000);  // time moves only as the test passes it
  const Listening = () => alone.evaluate(() => window.padListeners.size === 1);
  let now = 0;  // seconds the test has passed on the fake clock
  const Pass = async (seconds) => {
    await alone.clock.runFor(seconds * 1000);
    now += seconds;
  };
  const Open = async (remembered) => {
    await alone.goto(`${url}pad_alone.html`);
    await alone.evaluate((remembered) => {
      if (remembered) localStorage.setItem('mira.gamepad', '1'); else localStorage.removeItem('mira.gamepad');
    }, remembered);
    await alone.reload();
  };

  // Whether the page listens at each of `seconds` after `from` (seconds of the fake clock).
  const At = async (from, seconds) => {
    const seen = [];
    for (const second of seconds) {
      await Pass(from + second - now);
      seen.push(await Listening());
    }
    return String(seen);
  };
  // From an input at 0: a burst at once and every 3 s, each over within a second, none after the
  // minute (a burst would be due at 60 and 63).
  const burstTimes = [0.1, 1, 3.1, 4, 57.1, 58, 60.1, 63.1];
  const burstSeen = 'true,false,true,false,true,false,false,false';

  await Open(false);
  let seen = await At(now, burstTimes);
  Check(seen === burstSeen, `after the page opens, listening for controllers in bursts for a minute (${seen})`);
  const reads = await alone.evaluate(() => window.gamepadReads);
  await Pass(120);
  Check(await alone.evaluate(() => window.gamepadReads) === reads, 'the minute over, no reading of controllers');

  const inputs = [['a key', () => alone.keyboard.press('a')],
                  ['a click', () => alone.mouse.click(10, 10)],
                  ['showing the page again', () => alone.evaluate(() => document.dispatchEvent(new Event('visibilitychange')))]];
  for (const [what, input] of inputs) {
    let from = now;
    await input();
    seen = await At(from, burstTimes);
    Check(seen === burstSeen, `${what} starts the bursts for a minute (${seen})`);
    from = now;
    await input();
    await At(from, [31]);
    await input();  // within the minute: it runs on from this input, the bursts keep their beat
    seen = await At(from, [31.1, 31.9, 33.1, 87.1, 90.1, 93.1]);
    Check(seen === 'false,false,true,true,true,false', `${what} within the minute starts it again, no extra burst (${seen})`);
  }
  await alone.evaluate(() => document.dispatchEvent(new KeyboardEvent('keydown', {key: 'a', bubbles: true})));
  seen = await At(now, [0, 3.1]);
  Check(seen === 'false,false', `a key sent by a script (as the controller keys are) is not a player's input (${seen})`);

  // A controller the browser shows between two bursts is found at the next one.
  await alone.keyboard.press('a');
  const from = now;
  await At(from, [1]);
  await alone.evaluate(() => { fakePad.connected = true; });
  seen = await At(from, [2, 3.1]);
  Check(seen === 'false,true', `a controller connected between bursts is found at the next one (${seen})`);
  Check(await alone.evaluate(() => localStorage.getItem('mira.gamepad')) === '1', 'a controller used is remembered');
  await alone.evaluate(() => { fakePad.connected = false; });
  await Pass(120);
  Check(await Listening(), 'after a controller was used, the page goes on listening past the minute');

  // One that connects in a burst is read from then on, past the burst's end.
  await Open(false);
  await Pass(0.1);
  await alone.evaluate(() => {
    fakePad.connected = true;
    window.dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: fakePad}));
  });
  const readsInBurst = await alone.evaluate(() => window.gamepadReads);
  await Pass(2);
  Check(await Listening() && await alone.evaluate(() => window.gamepadReads) > readsInBurst + 10,
        'a controller connected in a burst is read after the burst');

  await Open(true);
  await Pass(600);
  Check(await Listening(), 'a browser where a controller was used before: the page listens from the start and goes on');
  Check(errors.length === 0, `no errors on the controller script's page${errors.length ? ': ' + errors.join('; ') : ''}`);
  await aloneBrowser.close();
}

const south = 0, east = 1, start = 9, right = 15, left = 14;
await Run(async () => {
  await ListeningWindow();
  await page.goto(url);
  await page.waitForTimeout(2000);
  const before = await Reads();
  await page.waitForTimeout(3500);
  const burstReads = await Reads() - before;
  Check(burstReads <= 2, `no controller: the controllers are read only as a burst begins (${burstReads} reads in 3.5 s)`);

  await Connect(true);
  // On the menu the button acts: the first press shows the highlight, the next chooses. So each
  // is pressed again only while the screen before it still shows.
  Check(await tab.PressUntil(() => Tap(south), menuPlainFacts, { still: creditsFacts }),
        'the south button passes the credits to the menu');
  Check(await tab.PressUntil(() => Tap(south), menuHighlightFacts, { still: menuPlainFacts }),
        'the south button shows the highlight on the first menu button');
  await tab.StartGame(() => Tap(south), menuHighlightFacts);  // chooses it: a game
  const column = await WaitFor(BlockColumn, (column) => column !== 0, 8);
  Check(column !== 0, `the south button starts a game from the menu (a block falls in column ${column})`);
  const step = column < 4 ? right : left, next = column < 4 ? column + 1 : column - 1, wall = column < 4 ? 6 : 1;
  await Button(step, true);
  Check(await WaitFor(BlockColumn, (c) => c === next, 0.3) === next, `the d-pad moves the block to column ${next}`);
  Check(await WaitFor(BlockColumn, (c) => c === wall, 1.5) === wall, `held, it repeats: the block goes on to column ${wall}`);
  // Still held as the game-over box comes up (the east button is Esc, which ends the game), the
  // direction's repeats act there only once it is let go and pressed again.
  Check(await tab.PressUntil(() => Tap(east), twoChoiceBoxFacts, { still: wellFacts }), 'the east button is Esc: the game-over box');
  const box = [...twoChoiceBoxFacts, ...TwoChoicePlain(1)];
  await page.waitForTimeout(1000);
  Check(await tab.Shows(box), 'the direction held since the game repeats for a second: the box shows no highlight');
  await Button(step, false);
  await page.waitForTimeout(100);  // a look of the controllers or more: the release is seen
  Check(await tab.PressUntil(() => Tap(step), TwoChoiceHighlight(1), { still: box }),
        'let go and pressed again, the direction shows the highlight');
  await tab.StartGame(() => Tap(south), TwoChoiceHighlight(1));  // もういちど: a new game
  // Start pauses: the block stays where it is (it falls a row a second), and no STOP dialog comes.
  // The pause is seen once the block stays for longer than a fall takes (a slow page takes it late).
  const falling = await tab.WaitFor(() => tab.Falling(), (block) => block !== null, 3);
  await Tap(start);
  const Stays = async () => {
    const first = JSON.stringify(await tab.Falling());
    await page.waitForTimeout(1500);
    return first === JSON.stringify(await tab.Falling()) ? first : null;
  };
  let paused = null;
  for (let look = 0; look < 4 && paused === null; ++look) paused = await Stays();
  Check(falling !== null && paused !== null && paused !== 'null' && !await tab.Shows([[300, 141, titleGreen]]),
        `Start pauses the game: the block stays (${paused}), no STOP dialog`);

  await Connect(false);
  await page.waitForTimeout(300);
  const after = await Reads();
  await page.waitForTimeout(1000);
  Check(await Reads() === after, 'the controller gone, the page stops reading controllers');
  Check(await page.evaluate(() => localStorage.getItem('mira.gamepad')) === '1', 'the controller used is remembered');
}, async () => {
  tab.CheckNoErrors();
  await context.close();
});
