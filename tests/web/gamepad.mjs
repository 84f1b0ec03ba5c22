// The page with a game controller: a fake one (a stubbed navigator.getGamepads) passes the credits,
// starts a game and moves the falling block, held to repeat; the page reads controllers only while
// one is connected.
// usage: node gamepad.mjs SITE_DIR PROFILE_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { menuFacts, titleGreen } from './screen_reading.mjs';

const [siteDir, profileDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const context = await OpenBrowser(profileDir, { viewport: { width: 1200, height: 800 } });
const tab = await Tab.First(context, { watch: 'page' });
const page = tab.page;

// The fake controller in the standard layout: 17 buttons, 4 axes, set by the test through
// window.fakePad; navigator.getGamepads counts its calls.
await page.addInitScript(() => {
  const pad = {index: 0, id: 'fake pad', mapping: 'standard', connected: false, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  window.fakePad = pad;
  window.gamepadReads = 0;
  navigator.getGamepads = () => {
    ++window.gamepadReads;
    return pad.connected ? [pad] : [null];
  };
});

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

const south = 0, start = 9, right = 15, left = 14;
await Run(async () => {
  await page.goto(url);
  await page.waitForTimeout(2000);
  const before = await Reads();
  await page.waitForTimeout(1000);
  Check(await Reads() === before, `no controller, no reading of controllers (${before} reads at the start)`);

  await Connect(true);
  Check(await tab.PressUntil(() => Tap(south), menuFacts), 'the south button passes the credits to the menu');
  await Tap(south);  // shows the highlight on the first button
  await tab.StartGame(() => Tap(south));  // chooses it: a game
  const column = await WaitFor(BlockColumn, (column) => column !== 0, 8);
  Check(column !== 0, `the south button starts a game from the menu (a block falls in column ${column})`);
  const step = column < 4 ? right : left, next = column < 4 ? column + 1 : column - 1, wall = column < 4 ? 6 : 1;
  await Button(step, true);
  Check(await WaitFor(BlockColumn, (c) => c === next, 0.3) === next, `the d-pad moves the block to column ${next}`);
  Check(await WaitFor(BlockColumn, (c) => c === wall, 1.5) === wall, `held, it repeats: the block goes on to column ${wall}`);
  await Button(step, false);
  await Tap(start);
  Check(await tab.WaitForPixels([[300, 141, titleGreen]], 3), 'Start is the STOP key: the STOP dialog');

  await Connect(false);
  await page.waitForTimeout(300);
  const after = await Reads();
  await page.waitForTimeout(1000);
  Check(await Reads() === after, 'the controller gone, the page stops reading controllers');
}, async () => {
  tab.CheckNoErrors();
  await context.close();
});
