// The web page by touch alone (no keyboard, no mouse) on a tablet and a phone: the first screen,
// a game steered with the on-screen controls, a name on the name keyboard, the rules, the help,
// STOP; the page as an app (manifest, service worker, offline start, a new version); the mute
// button kept; the layout; the controls hidden on a desktop.
// usage: node touch.mjs SITE_DIR PROFILE_DIR OUT_DIR   (MIRA_NODE_MODULES: the folder holding
// playwright-core; SITE_DIR is the folder the test serves, which the new-version test changes)
import fs from 'node:fs';
import path from 'node:path';
import { ActiveWorkerState, Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { creditsFacts, menuFacts, rulesFacts, twoChoiceBoxFacts, TwoChoicePlain, wellFacts, ChosenFacts, FallingIn,
         StepToLowerNeighbour } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';
import { ClearAColumn, PlantedDataFile, StackOf, Tablet } from './touch_play.mjs';
import { MeasureIdle } from './processor_time.mjs';
import { MarkPage, VersionShown, WriteDigests } from './site_versions.mjs';

const [siteDir, profileDir, outDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const devices = [
  { name: 'tablet', viewport: { width: 1024, height: 768 } },
  { name: 'phone', viewport: { width: 844, height: 390 } },
];

// The first screen takes any key; a tap while it shows no pointer is one.
async function PassCredits(tablet) {
  return await tablet.FirstScreen() && TapUntilMenu(tablet);
}
const TapUntilMenu = (tablet) => tablet.TapUntil(320, 300, menuFacts, creditsFacts);

const StoredDataFile = (tablet) => stored.StoredBytes(tablet.page, stored.dataFile);
const { Lines } = stored;

// The controls: one real button for each key, big enough for a thumb, apart from each other and
// from the screen, inside the page.
async function CheckLayout(tablet) {
  await tablet.page.locator('button[data-key=ok]').waitFor({ state: 'visible', timeout: 5000 }).catch(() => {});
  const layout = await tablet.page.evaluate(() => {
    const box = (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    const shown = (element) => element.offsetParent !== null && getComputedStyle(element).visibility === 'visible';
    return {
      screen: box(document.getElementById('screen')),
      buttons: [...document.querySelectorAll('button[data-key]')].map((b) => ({
        key: b.dataset.key, tag: b.tagName, name: b.getAttribute('aria-label'), shown: shown(b), ...box(b) })),
      tools: [...document.querySelectorAll('#tools button')].map((b) => ({ key: b.id, shown: shown(b), ...box(b) })),
      page: { w: innerWidth, h: innerHeight, scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight },
    };
  });
  const keys = layout.buttons.map((b) => b.key).sort();
  Check(JSON.stringify(keys) === JSON.stringify(['down', 'esc', 'left', 'ok', 'return', 'right', 'space', 'stop', 'up']),
        `${tablet.name}: a button for each key (${keys})`);
  // The menu's keys: the arrows and OK work its highlight; drop and hold wait for a game.
  const shownKeys = layout.buttons.filter((b) => b.shown).map((b) => b.key).sort();
  Check(JSON.stringify(shownKeys) === JSON.stringify(['down', 'esc', 'left', 'ok', 'right', 'stop', 'up']),
        `${tablet.name}: on the menu the arrows, OK, Esc and STOP shown (${shownKeys})`);
  Check(layout.buttons.every((b) => b.tag === 'BUTTON' && b.name), `${tablet.name}: each named`);
  Check(layout.buttons.find((b) => b.key === 'left').name === 'ひだりへ（←キー）', `${tablet.name}: named in Japanese`);
  const all = [...layout.buttons, ...layout.tools].filter((b) => b.shown);
  Check(all.every((b) => b.w >= 48 && b.h >= 48), `${tablet.name}: every button at least 48 px (smallest ` +
        `${Math.min(...all.map((b) => Math.min(b.w, b.h))).toFixed(0)})`);
  const apart = (a, b, room) => a.x + a.w + room <= b.x || b.x + b.w + room <= a.x || a.y + a.h + room <= b.y || b.y + b.h + room <= a.y;
  Check(all.every((a, i) => all.every((b, j) => i === j || apart(a, b, 8))), `${tablet.name}: the buttons 8 px apart or more`);
  Check(all.every((b) => apart(b, layout.screen, 0)), `${tablet.name}: no button covers the screen`);
  const inside = (b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= layout.page.w && b.y + b.h <= layout.page.h;
  Check([...all, layout.screen].every(inside) && layout.page.scrollW <= layout.page.w && layout.page.scrollH <= layout.page.h,
        `${tablet.name}: screen and buttons inside the page, nothing to scroll`);
  const s = layout.screen;
  Check(Math.abs(s.w / s.h - 1.6) < 0.01, `${tablet.name}: the screen is 16:10 (${s.w.toFixed(1)}x${s.h.toFixed(1)})`);
  // Landscape: the screen between the arrows (left) and the other keys (right).
  const left = layout.buttons.find((b) => b.key === 'left'), ok = layout.buttons.find((b) => b.key === 'ok');
  Check(left.x + left.w <= s.x && ok.x >= s.x + s.w, `${tablet.name}: the arrows left of the screen, the other keys right of it`);
}

const rankingNameArea = [472, 96, 128, 16];  // the ranking panel's first name, row 7 from column 59
async function AreaPixels(tablet, [x, y, w, h]) {
  return tablet.page.evaluate(([x, y, w, h]) => Array.from(document.getElementById('screen').getContext('2d')
      .getImageData(x, y, w, h).data), [x, y, w, h]);
}

// The well of each device's first game: all start at the same pinned time of day.
const firstWells = [];

async function PlayByTouch(tablet) {
  const name = tablet.name;
  firstWells.push(JSON.stringify(await tablet.StartGame(() => tablet.TapScreen(300, 136))));  // "ゲームをはじめる"
  Check(await tablet.WaitForPixels(wellFacts), `${name}: a tap starts a game`);
  const rankingBefore = await AreaPixels(tablet, rankingNameArea);
  let block = await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null && b.row <= 1);
  Check(block !== null, `${name}: a block falls (${JSON.stringify(block)})`);
  if (block === null) return;
  await tablet.page.screenshot({ path: path.join(outDir, `${name}.png`) });

  // A tap on the screen in a game (a key, as no pointer shows) neither moves nor drops the block.
  await tablet.TapScreen(200, 150);
  await tablet.Wait(300);
  const tapped = await tablet.Falling();
  Check(tapped !== null && tapped.column === block.column && tapped.row <= block.row + 1,
        `${name}: a tap on the screen leaves the block alone (${JSON.stringify(tapped)})`);

  // Moved one column each way by taps, below row 0: in row 0 the column a block came in by still
  // holds its digit on the board (a quirk the game keeps), so a move back into it is refused.
  block = await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null && b.row >= 1, 3);
  Check(block !== null && block.row >= 1, `${name}: the block falls on below row 0 (${JSON.stringify(block)})`);
  if (block === null) return;
  const step = await StepToLowerNeighbour(tablet.page, block.column);
  const InColumn = (column) => (b) => b !== null && b.column === column && b.row >= block.row;
  await tablet.TapInGame(step > 0 ? 'right' : 'left', InColumn(block.column + step), InColumn(block.column));
  const moved = await tablet.Falling();
  Check(moved !== null && moved.column === block.column + step,
        `${name}: a tap on ${step > 0 ? '→' : '←'} moves the block (${JSON.stringify(moved)})`);
  // Back in its column, or landed there at once (its stack grows by one or empties).
  const stackBefore = StackOf(await tablet.Well(), block.column);
  await tablet.TapInGame(step > 0 ? 'left' : 'right', (b) => b === null || b.column === block.column, InColumn(block.column + step));
  const BackOrLanded = async () => {
    const [b, well] = [await tablet.Falling(), await tablet.Well()];
    return { b, landed: StackOf(well, block.column) !== stackBefore, well };
  };
  const back = await tablet.WaitFor(BackOrLanded, (v) => (v.b !== null && v.b.column === block.column) || v.landed);
  Check((back.b !== null && back.b.column === block.column) || back.landed,
        `${name}: a tap on the other arrow moves it back (${JSON.stringify(back)})`);

  // Held: the block stays where it is for 2.5 s; released, it falls on.
  await tablet.Tap('space');
  await tablet.Wait(300);
  const heldAt = await tablet.Falling();
  await tablet.Wait(2500);
  const stillAt = await tablet.Falling();
  Check(heldAt !== null && stillAt !== null && stillAt.row === heldAt.row && stillAt.column === heldAt.column,
        `${name}: the hold button holds the block (${JSON.stringify(heldAt)} then ${JSON.stringify(stillAt)})`);
  await tablet.Tap('space');
  const fell = await tablet.WaitFor(() => tablet.Falling(), (b) => b === null || b.row > heldAt.row, 3);
  Check(fell === null || fell.row > heldAt.row, `${name}: pressed again, the block falls on`);

  // A held arrow repeats: the block runs to the far wall; a tap on drop with the arrow still held counts.
  // A fresh block (row 0 or 1), so that it is still well above the stack when it is dropped.
  block = await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null && b.row <= 1, 8);
  if (block !== null) {
    const arrow = block.column <= 3 ? 'right' : 'left', wall = arrow === 'right' ? 6 : 1;
    const held = { id: 1, ...await tablet.ControlPoint(arrow) };
    await tablet.page.evaluate(() => {
      window.arrowTimes = [];
      document.addEventListener('keydown', (event) => {
        if (event.key.startsWith('Arrow')) window.arrowTimes.push([performance.now(), event.repeat]);
      });
    });
    await tablet.Touch('touchStart', [held]);
    const heldSince = Date.now();
    const atWall = await tablet.WaitFor(() => tablet.Falling(), (b) => b === null || b.column === wall, 2);
    await tablet.Wait(Math.max(0, 1000 - (Date.now() - heldSince)));  // held for a second at least
    Check(atWall !== null && atWall.column === wall && Math.abs(wall - block.column) >= 2,
          `${name}: a held ${arrow} arrow repeats, the block runs from column ${block.column} to ${atWall && atWall.column}`);
    // Dropped, it lands at once: the wall column's stack grows by one, or empties when it adds up to
    // ten, sooner than the block could fall the rows between.
    const Stack = (well) => StackOf(well, wall);
    const wellBefore = await tablet.Well();
    const before = Stack(wellBefore), above = FallingIn(wellBefore);
    const rowsBetween = above ? 6 - before - above.row : 0;
    const drop = { id: 2, ...await tablet.ControlPoint('return') };
    await tablet.Touch('touchStart', [held, drop]);
    await tablet.Touch('touchEnd', [held]);
    // As a held key: the first repeat after about 400 ms, then about 15 a second.
    const times = await tablet.page.evaluate(() => window.arrowTimes);
    const gaps = times.slice(1).map(([time], i) => time - times[i][0]);
    const rate = 1000 * (gaps.length - 1) / (times[times.length - 1][0] - times[1][0]);
    Check(!times[0][1] && times.slice(1).every(([, repeat]) => repeat) && gaps.length >= 3 &&
          gaps[0] > 350 && gaps[0] < 600 && rate > 12 && rate < 18,
          `${name}: the held arrow repeats as a key does (first after ${gaps[0] && gaps[0].toFixed(0)} ms, ` +
          `then ${rate.toFixed(1)} a second)`);
    const after = Stack(await tablet.WaitFor(() => tablet.Well(), (w) => Stack(w) !== before, 0.7));
    Check(rowsBetween >= 1 && (after === before + 1 || after === 0),
          `${name}: a tap on drop while the arrow is held drops the block ` +
          `(${rowsBetween} empty rows under it; the stack from ${before} to ${after} blocks)`);
    await tablet.Touch('touchEnd', []);
  } else {
    Check(false, `${name}: a block to run with a held arrow`);
  }

  Check(await ClearAColumn(tablet), `${name}: blocks steered by taps clear a column`);
  Check(await EndTheGame(tablet), `${name}: the end button ends the game with the game-over box`);
  // "メニューにもどる": the name keyboard, where each key is tapped until the screen shows it took it.
  const BoxGone = async () => !await tablet.Shows(twoChoiceBoxFacts) && !await tablet.Shows(menuFacts);
  await tablet.PressUntil(() => tablet.TapScreen(320, 216), BoxGone, { still: twoChoiceBoxFacts });
  for (const [x, y] of [[272, 152], [208, 120]]) await tablet.PressUntilChanged(() => tablet.TapScreen(x, y));  // み, ら
  Check(await tablet.PressUntil(() => tablet.TapScreen(576, 88), menuFacts, { still: await tablet.UnchangedProbe() }),  // " できたよ "
        `${name}: the name keyboard, tapped, goes back to the menu`);
  const mira = Buffer.from([0x82, 0xdd, 0x82, 0xe7]).toString('latin1');  // みら in CP932
  const lines = Lines(await tablet.WaitFor(() => StoredDataFile(tablet), (bytes) => Lines(bytes)[4] === mira));
  Check(lines[4] === mira && Number(lines[5]) > 0,
        `${name}: the ranking's first place holds the tapped name みら with ${lines[5]} points`);
  await tablet.StartGame(() => tablet.TapScreen(300, 136));
  Check(await tablet.WaitForPixels(wellFacts), `${name}: another game`);
  const rankingAfter = await AreaPixels(tablet, rankingNameArea);
  Check(rankingAfter.some((value, i) => value !== rankingBefore[i]), `${name}: the ranking panel shows the new first name`);
  Check(await EndTheGame(tablet), `${name}: the end button ends it`);
  Check(await tablet.TapUntil(320, 216, menuFacts, twoChoiceBoxFacts), `${name}: back on the menu`);
}

// The end button held in a game, until the game-over box shows.
const EndTheGame = (tablet) => tablet.PressUntil(() => tablet.Hold('esc', 800), twoChoiceBoxFacts, { still: wellFacts });

async function RulesByTouch(tablet) {
  const name = tablet.name;
  Check(await tablet.TapUntil(300, 168, rulesFacts, menuFacts), `${name}: a tap opens the rules screen`);  // "ルールをきめる"
  Check(await tablet.WaitForPixels(ChosenFacts(0)), `${name}: blocks of 1 to 5 chosen`);
  Check(await tablet.TapUntil(480, 120, ChosenFacts(1), ChosenFacts(0)), `${name}: a tap chooses blocks of 1 to 9`);  // "１から９まで"
  Check(await tablet.TapUntil(472, 360, menuFacts, ChosenFacts(1)), `${name}: "きめたよ" goes back to the menu`);  // "きめたよ"
  const lines = Lines(await tablet.WaitFor(() => StoredDataFile(tablet), (bytes) => Lines(bytes)[1] === '9'));
  Check(lines[1] === '9', `${name}: the new rule is saved`);
}

// The help's pages: each tap on "つぎのページへ" shows another, the third leads back to the first.
async function HelpByTouch(tablet) {
  const name = tablet.name;
  const pageArea = [32, 40, 576, 290];
  // Each page read once it is drawn whole; each tap tried again only while the page is unchanged.
  const menuGone = async () => !await tablet.Shows(menuFacts);
  await tablet.PressUntil(() => tablet.TapScreen(300, 200), menuGone, { still: menuFacts });  // "あそびかた"
  await tablet.SettledPrint(pageArea);
  const seen = [await AreaPixels(tablet, pageArea)];
  for (let turn = 0; turn < 3; ++turn) {
    await tablet.PressUntilChanged(() => tablet.TapScreen(236, 364), pageArea);  // "つぎのページへ"
    await tablet.SettledPrint(pageArea);
    seen.push(await AreaPixels(tablet, pageArea));
  }
  const same = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);
  Check(!same(seen[0], seen[1]) && !same(seen[1], seen[2]) && !same(seen[0], seen[2]) &&
        same(seen[0], seen[3]), `${name}: taps page through the three help pages and back to the first`);
  Check(await tablet.PressUntil(() => tablet.TapScreen(80, 364), menuFacts, { still: await tablet.UnchangedProbe(pageArea) }),  // "みました"
        `${name}: "みました" goes back to the menu`);
}

async function StopByTouch(tablet) {
  const name = tablet.name;
  // Pressed with an arrow held since the menu: the arrow's repeats show no highlight on the dialog.
  const arrow = { id: 1, ...await tablet.ControlPoint('left') }, stop = { id: 2, ...await tablet.ControlPoint('stop') };
  await tablet.Touch('touchStart', [arrow]);
  const HoldStop = async () => {  // STOP acts only when held
    await tablet.Touch('touchStart', [arrow, stop]);
    await tablet.Wait(800);
    await tablet.Touch('touchEnd', [stop]);
  };
  Check(await tablet.PressUntil(HoldStop, twoChoiceBoxFacts, { still: menuFacts }),
        `${name}: the STOP button, held, opens the STOP dialog`);
  await tablet.Wait(1000);  // the arrow repeats 15 a second
  Check(await tablet.Shows([...twoChoiceBoxFacts, ...TwoChoicePlain(2)]),
        `${name}: the arrow held on repeats for a second: the dialog shows no highlight`);
  await tablet.Touch('touchEnd', []);
  Check(await tablet.TapUntil(320, 216, creditsFacts, twoChoiceBoxFacts) && await TapUntilMenu(tablet),  // "もとにもどします"
        `${name}: "もとにもどします" starts over, and a tap leads to the menu`);
}

async function TouchOnly(device) {
  const tablet = await Tablet.Open(profileDir, device.name, { viewport: device.viewport, locale: 'ja-JP' });
  try {
    await tablet.page.goto(url);
    Check(await tablet.FirstScreen(), `${device.name}: the first screen`);
    Check(await tablet.page.isVisible('button[data-key=left]') && !await tablet.page.isVisible('#help'),
          `${device.name}: the controls are shown before the first touch (a coarse pointer), the keyboard's help line is not`);
    await stored.StoreFile(tablet.page, stored.dataFile, PlantedDataFile());
    await tablet.page.reload();
    Check(await PassCredits(tablet), `${device.name}: a tap on the first screen leads to the menu`);
    await CheckLayout(tablet);
    if (device.name === 'phone') await Rotate(tablet);
    await RulesByTouch(tablet);
    await PlayByTouch(tablet);
    await HelpByTouch(tablet);
    await StopByTouch(tablet);
    await EndAndStartAgain(tablet);
  } finally {
    tablet.CheckNoErrors();
    await tablet.Close();
  }
}

// Turned upright and back: the controls go below the screen and a picture asks to turn the phone
// sideways; taps still land on the right screen pixels at each size.
async function Rotate(tablet) {
  const name = tablet.name, { width, height } = tablet.page.viewportSize();
  await tablet.page.setViewportSize({ width: height, height: width });
  await tablet.Wait(300);
  const upright = await tablet.page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const keys = [...document.querySelectorAll('button[data-key]')].filter((b) => b.offsetParent).map((b) => b.getBoundingClientRect());
    return { below: keys.every((key) => key.top >= screen.bottom), inside: keys.every((key) => key.bottom <= innerHeight),
             ratio: screen.width / screen.height, width: screen.width };
  });
  Check(upright.below && upright.inside && Math.abs(upright.ratio - 1.6) < 0.01 && upright.width >= height - 20,
        `${name}: upright, the screen fills the width at 16:10 and the controls are below it (${JSON.stringify(upright)})`);
  Check(await tablet.page.isVisible('#turn svg') && (await tablet.page.textContent('#turn')).includes('よこに'),
        `${name}: upright, a picture asks to turn the phone sideways`);
  Check(await tablet.TapUntil(300, 168, rulesFacts, menuFacts), `${name}: upright, a tap lands on its menu button`);  // "ルールをきめる"
  Check(await tablet.TapUntil(472, 360, menuFacts, rulesFacts), `${name}: upright, a tap on "きめたよ" goes back to the menu`);  // "きめたよ"
  await tablet.page.setViewportSize({ width, height });
  await tablet.Wait(300);
  Check(!await tablet.page.isVisible('#turn'), `${name}: sideways again, the picture is gone`);
}

// "おしまい" ends the program: the page says so in its language, and its button starts the game again.
async function EndAndStartAgain(tablet) {
  const name = tablet.name;
  await tablet.TapUntil(300, 232, () => tablet.page.isVisible('#restart'), menuFacts);  // "おしまい"
  const offered = await tablet.page.isVisible('#restart');
  Check(offered, `${name}: after "おしまい" the page offers to play again`);
  if (!offered) return;
  Check((await tablet.page.textContent('#ended-text')).startsWith('おしまい'), `${name}: and says so in Japanese`);
  const box = await tablet.page.locator('#restart').boundingBox();
  await tablet.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  Check(await PassCredits(tablet), `${name}: its button starts the game again`);
}

// The page as an app: its manifest as Chromium reads it, installable, its icons there; the
// service worker active; after one visit the page starts and plays offline; the time to the
// first frame from the worker's cache; a new version is taken at the next start.
async function AsAnApp() {
  const tablet = await Tablet.Open(profileDir, 'app', { viewport: devices[0].viewport, locale: 'ja-JP' });
  const page = tablet.page;
  // Whether a browser grants it is its own choice (headless Chromium does not): count the asking.
  await page.addInitScript(() => {
    window.persistAsked = 0;
    if (!window.StorageManager) return;  // a browser's own error page
    const persist = StorageManager.prototype.persist;
    StorageManager.prototype.persist = function () { ++window.persistAsked; return persist.call(this); };
  });
  try {
    await page.goto(url);
    Check(await PassCredits(tablet), 'app: the menu');
    const active = await ActiveWorkerState(page);
    Check(active === 'activated', `app: the service worker is active (${active})`);
    const manifest = await tablet.cdp.send('Page.getAppManifest');
    const data = JSON.parse(manifest.data || '{}');
    Check(manifest.errors.length === 0 && data.name && data.name.includes('ミラのすうじばこ') && data.name.includes("Mira's"),
          `app: Chromium reads the manifest, names in Japanese and English (${JSON.stringify(manifest.errors)})`);
    Check(['fullscreen', 'standalone'].includes(data.display) && data.orientation === 'landscape' && data.theme_color,
          `app: it asks for ${data.display}, ${data.orientation}, theme ${data.theme_color}`);
    const icons = await page.evaluate((icons) => Promise.all(icons.map(async (icon) => {
      const response = await fetch(icon.src);
      const picture = await createImageBitmap(await response.blob());
      return `${icon.purpose || 'any'} ${icon.sizes} ${picture.width}x${picture.height}`;
    })), data.icons);
    Check(JSON.stringify(icons) === JSON.stringify(['any 192x192 192x192', 'any 512x512 512x512', 'maskable 512x512 512x512']),
          `app: its icons are there at their sizes (${icons})`);
    await page.reload();
    Check(await PassCredits(tablet), 'app: the page, reloaded, runs under its service worker');
    const { installabilityErrors } = await tablet.cdp.send('Page.getInstallabilityErrors');
    Check(installabilityErrors.length === 0, `app: Chromium finds it installable (${JSON.stringify(installabilityErrors)})`);
    const favicon = await page.evaluate(() => fetch(document.querySelector('link[rel=icon]').href).then((r) => r.headers.get('content-type')));
    Check(favicon === 'image/png', `app: a real favicon (${favicon})`);
    Check(await page.evaluate(() => window.persistAsked) === 1, 'app: the page asks the browser to keep its storage');

    await page.reload();
    await tablet.FirstScreen();
    const firstFrame = await page.evaluate(() => Module.miraPage.firstFrameAt);
    console.log(`figure: first frame ${firstFrame.toFixed(0)} ms after the navigation started, from the service worker's cache`);
    await TapUntilMenu(tablet);
    if (process.env.MIRA_WEB_MEASURE === '1') await MeasureIdle(page, 'the menu with the controls shown');

    await tablet.context.setOffline(true);
    const loaded = await page.reload().then(() => true, (error) => { console.log(`     ${error.message.split('\n')[0]}`); return false; });
    Check(loaded && await PassCredits(tablet), 'app: offline, the page starts and a tap leads to the menu');
    if (!loaded) return;
    await tablet.StartGame(() => tablet.TapScreen(300, 136));
    Check(await tablet.WaitForPixels(wellFacts) && await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null) !== null,
          'app: offline, a game starts and a block falls');
    await tablet.context.setOffline(false);

    await NewVersion(tablet);
  } finally {
    await tablet.context.setOffline(false);
    tablet.CheckNoErrors();
    await tablet.Close();
  }
}

// A new version published (a changed page, and the worker the build writes for it): the next
// start shows it, the old cache gone.
async function NewVersion(tablet) {
  const page = tablet.page;
  const indexFile = path.join(siteDir, 'index.html'), workerFile = path.join(siteDir, 'sw.js');
  const index = fs.readFileSync(indexFile, 'utf8'), worker = fs.readFileSync(workerFile, 'utf8');
  try {
    const before = await page.evaluate(() => caches.keys());
    MarkPage(siteDir, 'new');
    WriteDigests(siteDir);
    await page.reload();
    const seen = await tablet.WaitFor(() => VersionShown(page), (version) => version === 'new', 20);
    Check(seen === 'new', 'app: a new version is shown at the next start');
    Check(await PassCredits(tablet), 'app: and it runs');
    const caches = await page.evaluate(() => caches.keys());
    Check(caches.length === 1 && !before.includes(caches[0]), `app: only the new version is kept (${caches}; before: ${before})`);
  } finally {
    fs.writeFileSync(indexFile, index);
    fs.writeFileSync(workerFile, worker);
  }
}

// Muted, the page makes no sound: after a reload the button is still pressed and a game starts
// no oscillator. Counted by wrapping the browser's createOscillator before the page runs.
async function MuteKept() {
  const tablet = await Tablet.Open(profileDir, 'mute', { viewport: devices[1].viewport, locale: 'ja-JP' });
  const page = tablet.page;
  await page.addInitScript(() => {
    window.oscillators = 0;
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function (...args) { ++window.oscillators; return create.apply(this, args); };
  });
  const GameBeeps = async () => {
    await tablet.StartGame(() => tablet.TapScreen(300, 136));
    await tablet.WaitForPixels(wellFacts);
    const start = await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null);
    await tablet.Wait(3000);
    const later = await tablet.Falling();
    const count = await page.evaluate(() => window.oscillators);
    await EndTheGame(tablet);
    await tablet.TapUntil(320, 216, menuFacts, twoChoiceBoxFacts);
    // Fallen on, or landed (a tall stack may take it within the wait) and followed by the next.
    const moved = later === null || later.row !== start.row || later.column !== start.column;
    return { fell: start !== null && moved, count };
  };
  try {
    await page.goto(url);
    Check(await PassCredits(tablet), 'mute: the menu');
    const loud = await GameBeeps();
    Check(loud.fell && loud.count > 0, `mute: a game beeps as its block falls (${loud.count} oscillators)`);
    const box = await page.locator('#mute').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    Check(await page.getAttribute('#mute', 'aria-pressed') === 'true', 'mute: a tap on the speaker mutes');
    await page.reload();
    Check(await PassCredits(tablet), 'mute: the page, reloaded');
    Check(await page.getAttribute('#mute', 'aria-pressed') === 'true' && await page.getAttribute('#mute', 'aria-label') === 'おとを だす',
          'mute: the button is still pressed after the reload');
    const quiet = await GameBeeps();
    Check(quiet.fell && quiet.count === 0, `mute: a game makes no sound while its block falls (${quiet.count} oscillators)`);
  } finally {
    tablet.CheckNoErrors();
    await tablet.Close();
  }
}

// On a desktop with mouse and keyboard the controls stay hidden; the page speaks English to an
// English browser; opened from a file or without WebAssembly it says why it cannot run.
async function Desktop() {
  const context = await OpenBrowser(path.join(profileDir, 'desktop'), { viewport: { width: 1200, height: 800 }, locale: 'en-US' });
  const desktop = await Tab.First(context, { watch: 'none' }), page = desktop.page;
  try {
    await page.goto(url);
    Check(await desktop.FirstScreen(), 'desktop: the first screen');
    const controls = await page.evaluate(() => [...document.querySelectorAll('button[data-key]')].map((b) => b.offsetParent !== null));
    Check(controls.length === 9 && controls.every((shown) => !shown), 'desktop: the controls are not shown');
    Check(await page.isVisible('#mute'), 'desktop: the mute button is');
    Check((await page.textContent('#help')).startsWith('← → move the block'), 'desktop: the help line in English');
    Check(await page.getAttribute('button[data-key=left]', 'aria-label') === 'Move left (←)', 'desktop: the buttons named in English');
    const screen = await page.locator('#screen').boundingBox();
    Check(screen.width >= 1000 && Math.abs(screen.width / screen.height - 1.6) < 0.01,
          `desktop: the screen fills the window at 16:10 (${screen.width.toFixed(0)}x${screen.height.toFixed(0)})`);

    await page.goto(`file://${path.resolve(siteDir)}/index.html`);
    await page.waitForTimeout(500);
    Check(await page.isVisible('#unsupported') && !await page.isVisible('#screen') &&
          (await page.textContent('#unsupported')).includes('from a file'), 'desktop: opened from a file, the page says it cannot run so');
    const noWasm = await context.newPage();
    await noWasm.addInitScript(() => { delete window.WebAssembly; });
    await noWasm.goto(url);
    await noWasm.waitForTimeout(500);
    Check(await noWasm.isVisible('#unsupported') && (await noWasm.textContent('#unsupported')).includes('WebAssembly'),
          'desktop: without WebAssembly, the page says so');
  } finally {
    await context.close();
  }
}

await Run(async () => {
  for (const device of devices) await TouchOnly(device);
  Check(firstWells.length === 2 && firstWells[0] === firstWells[1],
        `a game started at the same time of day deals the same well on the tablet and the phone (${firstWells.join(', ')})`);
  await AsAnApp();
  await MuteKept();
  await Desktop();
});
