// End-to-end test of the web page in Chromium: credits, menu, a game (and the page hidden meanwhile), the
// rules screen, a kept setting, the language button, a full storage, two tabs, a mira.dat the storage lost,
// and a browser that refuses its storage.
// usage: node e2e.mjs SITE_DIR PROFILE_DIR OUT_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import fs from 'node:fs';
import path from 'node:path';
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { creditsFacts, twoChoiceBoxFacts, menuFacts, rulesFacts, wellFacts, ChosenFacts,
         StepToLowerNeighbour } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';

const [siteDir, profileDir, outDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const context = await OpenBrowser(profileDir, {
  viewport: { width: 1200, height: 800 },
  hasTouch: true,
  locale: 'ja-JP',  // the game as a Japanese browser shows it (the language button is tried too)
});
const first = await Tab.First(context);
// The tab the steps drive (On switches it), and its page.
let tab = first, page = first.page;

// The screen readers on the tab the steps drive.
const WaitForPixels = (facts, seconds) => tab.WaitForPixels(facts, seconds);
const WaitFor = (probe, test, seconds) => tab.WaitFor(probe, test, seconds);
const WellCells = () => tab.WellCells();
// The falling block as [column, row] (the game starts with only row 6 filled).
const FallingBlock = async () => { const block = await tab.Falling(); return block && [block.column, block.row]; };
const ClickScreen = (x, y) => tab.ClickScreen(x, y);
// A click at (x, y) on the screen `from` until the screen `to` shows.
const ClickUntil = (x, y, to, from) => tab.PressUntil(() => ClickScreen(x, y), to, { still: from });
// A key until the probe `moved` holds, pressed again only while `still` does.
const KeyUntil = (key, moved, still) => tab.PressUntil(() => page.keyboard.press(key), moved, { still, seconds: 1 });

// Runs steps with the helpers above driving another tab.
async function On(other, steps) {
  const kept = tab;
  [tab, page] = [other, other.page];
  try {
    return await steps();
  } finally {
    [tab, page] = [kept, kept.page];
  }
}

// The credits screen ends on a key ('a', which the menu does not take).
const PassCredits = () => tab.PressUntil(() => page.keyboard.press('a'), menuFacts);

async function OpenPage() {
  await page.goto(url);
  Check(await WaitForPixels(creditsFacts, 15), 'the credits screen is shown');
  Check(await PassCredits(), 'a key leads to the main menu');
}

async function PlayAGame() {
  // "ゲームをはじめる", the first button, at the pinned time of day: the same well on every run.
  await tab.StartGame(() => ClickScreen(300, 136));
  Check(await WaitForPixels(wellFacts), 'the game draws the well');
  // A new game: six blocks on the bottom row, nothing above them but the falling block.
  const NewGame = (cells) => cells.filter(([, row]) => row === 6).length === 6 && cells.filter(([, row]) => row < 6).length <= 1;
  Check(NewGame(await WaitFor(WellCells, NewGame)), 'the well holds six blocks on its bottom row');
  const block = await WaitFor(FallingBlock, (block) => block !== null);
  Check(block !== null, `a block falls (seen at ${JSON.stringify(block)})`);
  if (block === null) return;
  // After the pinned start the clock runs in real time: a row a second, as the player sees it.
  const NextRow = async (row) => {
    const seen = await WaitFor(FallingBlock, (b) => b !== null && b[1] !== row, 2);
    return [seen && seen[1], Date.now()];
  };
  const [row1, at1] = await NextRow(block[1]), [row2, at2] = await NextRow(row1);
  Check(row1 === block[1] + 1 && row2 === row1 + 1 && Math.abs(at2 - at1 - 1000) < 250,
        `the block falls a row each second of the clock (rows ${block[1]}, ${row1}, ${row2}; ${at2 - at1} ms apart)`);
  const [column] = block;
  const step = await StepToLowerNeighbour(page, column);
  // This block in a column (no higher than first seen: the next one comes in at row 0), probed; an
  // arrow is pressed again only while it is still falling where it was.
  const FallingIn = (c) => async () => { const b = await FallingBlock(); return b !== null && b[0] === c && b[1] >= block[1]; };
  Check(await KeyUntil(step > 0 ? 'ArrowRight' : 'ArrowLeft', FallingIn(column + step), FallingIn(column)),
        `an arrow key moves the block to column ${column + step}`);
  Check(await KeyUntil(step > 0 ? 'ArrowLeft' : 'ArrowRight', FallingIn(column), FallingIn(column + step)),
        'the other arrow key moves it back');
  // Hidden (another tab over it, the screen off), the page's time stands still: no block falls.
  await SetVisibility(page, 'hidden');
  const still = await WellCells(), hidden = await FallingBlock();
  await page.waitForTimeout(5000);
  Check(JSON.stringify(await WellCells()) === JSON.stringify(still), 'a hidden page lets no block fall for 5 s');
  await SetVisibility(page, 'visible');
  const fell = await WaitFor(FallingBlock, (b) => b !== null && hidden !== null && b[1] > hidden[1]);
  Check(fell !== null && hidden !== null && fell[1] > hidden[1], 'shown again, the block falls on');
  // Dropped, the block lands on the bottom row (or its column adds up to ten and empties); Return
  // again only while it still falls there, no lower than before (the next block comes in at row 0).
  const Landed = (cells) => cells.some(([c, r]) => c === column && r === 5) || !cells.some(([c, r]) => c === column && r === 6);
  const before = await FallingBlock();
  const StillFalling = async () => { const b = await FallingBlock(); return b !== null && before !== null && b[0] === column && b[1] >= before[1]; };
  await KeyUntil('Enter', async () => Landed(await WellCells()), StillFalling);
  Check(Landed(await WellCells()), 'Return drops the block to the bottom');
  Check(await page.evaluate(() => Module.miraPage.beeps > 0 && Module.miraPage.audio.state !== 'closed'),
        'the fall steps beep through Web Audio');
  // Between two of the fall's beeps the audio context runs for the beep and then sleeps: each span
  // from one beep to the next has it running and, once the beep has ended, suspended.
  const spans = await page.evaluate(() => new Promise((resolve) => {
    const page = Module.miraPage, spans = new Map();  // beeps so far -> the states seen meanwhile
    const timer = setInterval(() => {
      const states = spans.get(page.beeps) ?? spans.set(page.beeps, new Set()).get(page.beeps);
      states.add(page.audio.state + (page.sounding ? ' sounding' : ''));
    }, 5);
    setTimeout(() => { clearInterval(timer); resolve([...spans.values()].slice(1, -1).map((states) => [...states].sort())); }, 3500);
  }));
  Check(spans.length > 0 && spans.every((states) => states.includes('suspended') && states.some((state) => state.startsWith('running'))),
        `the audio context runs for each beep and sleeps between them (${JSON.stringify(spans)})`);
  // Esc with the language list open closes the list and goes no further: the game falls on.
  await page.click('#language');
  await page.keyboard.press('Escape');
  const open = await FallingBlock();
  const fellOn = await WaitFor(FallingBlock, (b) => b !== null && open !== null && b[1] > open[1], 3);
  Check(await page.isHidden('#languages') && fellOn !== null && !(await tab.Shows(twoChoiceBoxFacts)),
        'Esc closes the language list and leaves the game alone');
  Check(await tab.PressUntil(() => page.keyboard.press('Escape'), twoChoiceBoxFacts, { still: wellFacts }),
        'Esc ends the game with the game-over box');
  // "メニューにもどる", its second button
  Check(await ClickUntil(320, 216, menuFacts, twoChoiceBoxFacts), 'the game-over box leads back to the menu');
}


// "ルールをきめる", the second button.
const OpenRules = () => ClickUntil(300, 168, rulesFacts, menuFacts);

const decided = [472, 360];  // "きめたよ"

async function ChangeASetting() {
  Check(await OpenRules(), 'the second menu button opens the rules screen');
  Check(await WaitForPixels(ChosenFacts(0)), 'the delivered settings have blocks of 1 to 5');
  Check(await ClickUntil(480, 120, ChosenFacts(1), ChosenFacts(0)), 'a click chooses blocks of 1 to 9');  // "１から９まで"
  Check(await ClickUntil(...decided, menuFacts, ChosenFacts(1)), '"きめたよ" saves and goes back to the menu');
  // The save went through to IndexedDB at once, not only when the page is left.
  const lines = await WaitFor(SavedDataFileLines, (lines) => lines[1] === '9');
  Check(lines[1] === '9', `the browser storage holds the new mira.dat at once (seen ${JSON.stringify(lines.slice(0, 4))})`);
}

// The lines of mira.dat as the player's folder in the browser storage holds it.
const SavedDataFileLines = async () => stored.Lines(await stored.StoredBytes(page, stored.dataFile));

// The page presents only when the screen changed: a menu left alone shows no new frames.
async function IdleMenuDrawsNothing() {
  const frames = () => page.evaluate(() => Module.miraPage.frames);
  const before = await frames();
  await page.waitForTimeout(1000);
  Check(await frames() === before, 'the menu left alone presents no new frames');
}

// F12 is the browser's; the STOP key (Ctrl+C, or Pause) opens the STOP dialog; its second
// choice starts over.
async function StopKeyStartsOver() {
  await page.keyboard.press('F12');
  await page.waitForTimeout(300);
  Check(await WaitForPixels(menuFacts, 1), 'F12 is not the STOP key: the menu stays');
  Check(await tab.PressUntil(() => page.keyboard.press('Control+c'), twoChoiceBoxFacts, { still: menuFacts }),
        'Ctrl+C opens the STOP dialog');
  // "もとにもどします"
  Check(await ClickUntil(320, 216, creditsFacts, twoChoiceBoxFacts) && await PassCredits(), 'the STOP dialog starts the program over');
}

// The language button's list: the page starts again in English, and the menu is the English menu the
// program draws (docs/screenshots/english_menu.png, from a session script), pixel for pixel; the
// list again gives the Japanese page back.
async function EnglishPage() {
  const shot = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../docs/screenshots/english_menu.png'));
  const SwitchLanguage = async (code) => {
    await page.click('#language');
    await Promise.all([page.waitForNavigation(), page.click(`#languages button[data-code="${code}"]`)]);
    return (await WaitForPixels(creditsFacts, 15)) && (await PassCredits());
  };
  Check(await page.evaluate(() => [...document.querySelectorAll('#languages button')].map((b) => b.textContent).slice(0, 2).join()) === '日本語,English',
        'the language button lists the languages, each in its own name');
  Check(await SwitchLanguage('en'), 'English from the language list starts the page again, at the credits and the menu');
  Check(await page.evaluate(() => document.documentElement.lang) === 'en', 'the page is in English');
  const differing = await page.evaluate(async (png) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${png}`;
    await picture.decode();
    const expected = Object.assign(document.createElement('canvas'), { width: 640, height: 400 }).getContext('2d');
    expected.drawImage(picture, 0, 0);
    const box = [208, 88, 225, 169];  // the menu's box, heading and buttons
    const want = expected.getImageData(...box).data;
    const seen = document.getElementById('screen').getContext('2d').getImageData(...box).data;
    let count = 0;
    for (let i = 0; i < want.length; i += 4) count += want[i] !== seen[i] || want[i + 1] !== seen[i + 1] || want[i + 2] !== seen[i + 2];
    return count;
  }, shot.toString('base64'));
  Check(differing === 0, `the menu is the English one, pixel for pixel (${differing} pixels differ)`);
  Check(await SwitchLanguage('ja'), 'Japanese from the list: the Japanese page, at the credits and the menu');
  Check(await page.evaluate(() => document.documentElement.lang) === 'ja', 'the page is in Japanese again');
}

// "おしまい" ends the program; the page says so over the last screen.
async function EndTheProgram() {
  await ClickUntil(300, 232, () => page.isVisible('#ended'), menuFacts);
  Check(await page.isVisible('#ended'), '"おしまい" ends the program and the page says so');
  Check(await WaitForPixels(menuFacts.slice(0, 4)), 'the ended program leaves the menu under the message');
}

async function SettingKept() {
  // The tap must work as a touch: the page turns off the mouse events a browser makes up from it.
  await page.evaluate(() => {
    window.mouseDownsSeen = 0;
    document.addEventListener('mousedown', () => ++window.mouseDownsSeen, true);
  });
  Check(await tab.PressUntil(() => tab.TapScreen(300, 168), rulesFacts, { still: menuFacts }),
        'a tap on "ルールをきめる" opens the rules screen after the reload');
  Check(await page.evaluate(() => window.mouseDownsSeen) === 0, 'the tap came through as a touch, not as a mouse click');
  Check(await WaitForPixels(ChosenFacts(1)), 'the setting was kept in the browser storage');
}

const chooseOneToFive = [330, 120], chooseOneToNine = [480, 120];

// From the menu: the rules screen, blocks of 1 to `highest`, "きめたよ" until `leadsTo` shows
// (the menu, or the error dialog of a save that failed).
async function SaveSetting(highest, leadsTo = menuFacts) {
  if (!await OpenRules()) return false;
  const face = highest === 5 ? 0 : 1;
  if (!await tab.PressUntil(() => ClickScreen(...(highest === 5 ? chooseOneToFive : chooseOneToNine)), ChosenFacts(face))) return false;
  return ClickUntil(...decided, leadsTo, ChosenFacts(face));
}

async function StoredHighest() { return (await SavedDataFileLines())[1]; }

// A storage that is full: while window.storageFull is set, every write transaction ends as a
// browser ends one that does not fit, aborted with a QuotaExceededError.
function FillStorage() {
  const put = IDBObjectStore.prototype.put;
  const errorOf = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, 'error').get;
  Object.defineProperty(IDBTransaction.prototype, 'error', {
    configurable: true,
    get() { return this.quotaExceeded ?? errorOf.call(this); },
  });
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    if (window.storageFull) {
      this.transaction.quotaExceeded = new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      this.transaction.abort();
    }
    return request;
  };
}

// A save into a full storage is a failed save: the error dialog with the disk-full code, and its
// retry stores the file once there is room.
async function FullStorageIsAFailedSave() {
  await page.addInitScript(FillStorage);
  await page.goto(url);
  Check(await PassCredits(), 'the page starts again');
  const before = await StoredHighest();
  const highest = before === '9' ? 5 : 9;
  await page.evaluate(() => { window.storageFull = true; });
  Check(await SaveSetting(highest, twoChoiceBoxFacts), 'a save into a full storage opens the error dialog');
  Check(await page.evaluate(() => Module.miraStorage?.lastFailure) === 61, 'the error dialog is for a full disk (61)');
  Check(await StoredHighest() === before, 'the storage still holds the old mira.dat');
  await page.evaluate(() => { window.storageFull = false; });
  // "再試行", its first button
  Check(await ClickUntil(320, 184, menuFacts, twoChoiceBoxFacts), 'the retry saves, and the rules screen goes back to the menu');
  const stored = await WaitFor(StoredHighest, (value) => value === String(highest));
  Check(stored === String(highest), `the retry stored the new mira.dat (seen ${stored})`);
}

const StoredKeys = () => stored.StoredKeys(page);

// The temporary file of a save cut short, kept in storage by an earlier version of the page,
// is gone at the next start, and saves keep no temporary file there.
async function NoTemporaryFilesKept() {
  const leftover = '/save/.mira.dat.new-42-0';
  await stored.StoreFile(page, leftover, [49, 13, 10]);
  Check((await StoredKeys()).includes(leftover), 'a leftover temporary file is planted in the storage');
  await page.reload();
  Check(await PassCredits(), 'the page starts with the leftover in its storage');
  Check(await SaveSetting(9), 'a save goes back to the menu');
  const keys = await StoredKeys();
  Check(keys.length > 0 && keys.every((key) => !key.split('/').pop().startsWith('.')),
        `the storage keeps no temporary file (seen ${JSON.stringify(keys)})`);
}

// The first start makes the player's folder in the storage, holding the delivered mira.dat and
// no picture files (the delivered ones are read).
async function FolderMadeAtFirstStart() {
  const keys = await WaitFor(StoredKeys, (keys) => keys.includes('/save') && keys.includes('/save/mira.dat'));
  Check(keys.includes('/save') && keys.includes('/save/mira.dat'),
        `the first start stores the player's folder with mira.dat (seen ${JSON.stringify(keys)})`);
  Check(!keys.some((key) => key.endsWith('.PAT')), 'the picture files are not copied into the storage');
  Check((await SavedDataFileLines())[1] === '5', 'the stored mira.dat is the delivered one');
}

// Once the folder is made, a mira.dat its storage no longer has is a missing file, as on the
// desktop: the page does not fill it in again, the error dialog says so, and its retry finds the
// file once it is put back into the storage.
async function LostDataFileIsMissing() {
  const kept = await stored.StoredEntry(page, stored.dataFile);
  Check(kept !== null, 'the storage holds mira.dat before it is lost');
  await stored.DeleteStored(page, stored.dataFile);
  await page.goto(url);
  Check(await WaitForPixels(creditsFacts, 15), 'the page starts without mira.dat in its storage');
  Check(await tab.PressUntil(() => page.keyboard.press('a'), twoChoiceBoxFacts),
        'past the credits, the missing mira.dat opens the error dialog');
  Check(await stored.StoredEntry(page, stored.dataFile) === null, 'the page did not fill the lost mira.dat in again');
  await ClickScreen(320, 184);  // "再試行"
  await page.waitForTimeout(500);
  Check(await WaitForPixels(twoChoiceBoxFacts, 2), 'a retry while it is still missing opens the dialog again');
  await stored.PutStoredEntry(page, stored.dataFile, kept);
  Check(await ClickUntil(320, 184, menuFacts, twoChoiceBoxFacts),
        'the retry finds mira.dat put back into the storage and goes on to the menu');
}

// What a tab's document says of its visibility, as the browser changes it when another tab comes
// to the front and back.
async function SetVisibility(tab, state) {
  await tab.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// Hides a tab as the browser does when another one comes to the front.
async function HideTab(tab) {
  await SetVisibility(tab, 'hidden');
  await tab.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  await tab.waitForTimeout(1000);
}

// Two tabs of the page: a tab that is hidden or closed never writes its copy of mira.dat over a
// save made in the other one: not a copy it only read, nor a save of its own that is older.
async function TwoTabs() {
  const first = page;
  await page.goto(url);
  Check(await PassCredits(), 'the first tab reaches the menu');
  const second = new Tab(await context.newPage(), { watch: 'none' });
  await second.page.addInitScript(FillStorage);
  await On(second, async () => {
    await page.goto(url);
    Check(await PassCredits(), 'the second tab reaches the menu');
  });
  const read = await StoredHighest();
  const other = read === '9' ? '5' : '9';
  Check(await On(second, () => SaveSetting(Number(other))) && await WaitFor(StoredHighest, (v) => v === other) === other,
        'the second tab saves a new setting');
  await HideTab(first);
  Check(await StoredHighest() === other, 'the idle first tab, hidden, leaves the other tab\'s save alone');
  // The second tab's next save does not get there (its error dialog waits for the player); then
  // the first tab saves, later.
  await second.page.evaluate(() => { window.storageFull = true; });
  Check(await On(second, () => SaveSetting(Number(read), twoChoiceBoxFacts)),
        'a save in the second tab into a full storage waits in the error dialog');
  await second.page.evaluate(() => { window.storageFull = false; });
  await SetVisibility(first, 'visible');  // the player comes back to the first tab
  Check(await SaveSetting(Number(other)), 'the first tab saves a setting of its own');
  await HideTab(second.page);
  await second.page.close();
  await page.waitForTimeout(500);
  Check(await StoredHighest() === other, 'the second tab, hidden and closed, does not write its older save over it');
}

// A browser that refuses its storage, in each way one does: the page says so in a sentence and the
// game plays on, saving into memory.
const storageRefusals = [
  ['indexedDB.open throws', () => {
    IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission.', 'SecurityError'); };
  }],
  ['the indexedDB getter throws', () => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get() { throw new DOMException('Access is denied.', 'SecurityError'); } });
  }],
  ['indexedDB is null', () => { Object.defineProperty(window, 'indexedDB', { configurable: true, value: null }); }],
  ['the open request fails', () => {
    IDBFactory.prototype.open = function () {
      const request = { error: new DOMException('Internal error opening backing store.', 'UnknownError') };
      setTimeout(() => { if (request.onerror) request.onerror({ type: 'error', target: request, preventDefault() {} }); });
      return request;
    };
  }],
  ['there is no IndexedDB', () => {
    delete window.indexedDB;
    if ('indexedDB' in window) Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined });
  }],
];

async function RefusedStorage() {
  for (const [how, refuse] of storageRefusals) {
    const refusing = new Tab(await context.newPage(), { watch: 'page' });
    await refusing.page.addInitScript(refuse);
    await On(refusing, async () => {
      await page.goto(url);
      Check(await WaitForPixels(creditsFacts, 15), `${how}: the credits screen is shown`);
      Check(await page.isVisible('#storage'), `${how}: the page says that it cannot keep its data`);
      Check(await PassCredits() && await SaveSetting(9), `${how}: a save goes back to the menu, and the game plays on`);
      Check(await SaveSetting(5), `${how}: a second save too`);
    });
    refusing.name = how;
    refusing.CheckNoErrors();
    await refusing.page.close();
  }
  Check(!await page.isVisible('#storage'), 'a page with its storage does not say it has none');
}

await Run(async () => {
  await OpenPage();
  await FolderMadeAtFirstStart();
  const firstFrame = await page.evaluate(() => Module.miraPage.firstFrameAt);
  console.log(`figure: first frame ${firstFrame.toFixed(0)} ms after the navigation started`);
  await PlayAGame();
  await ChangeASetting();
  await page.screenshot({ path: path.join(outDir, 'menu.png') });
  await page.reload();
  Check(await WaitForPixels(creditsFacts, 15), 'the reloaded page shows the credits screen');
  Check(await PassCredits(), 'a key leads to the main menu again');
  await SettingKept();
  await page.screenshot({ path: path.join(outDir, 'rules.png') });
  Check(await ClickUntil(...decided, menuFacts, ChosenFacts(1)), 'the rules screen goes back to the menu');
  await IdleMenuDrawsNothing();
  await StopKeyStartsOver();
  await EnglishPage();
  await EndTheProgram();
  await FullStorageIsAFailedSave();
  await NoTemporaryFilesKept();
  await TwoTabs();
  await LostDataFileIsMissing();
  await RefusedStorage();
}, async () => {
  first.CheckNoErrors();
  await context.close();
});
