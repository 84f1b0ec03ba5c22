// End-to-end test of the web page in Chromium: credits, menu, a game (and the page hidden meanwhile), the
// rules screen, a kept setting, the language button, a full storage, two tabs, a mira.dat the storage lost,
// and a browser that refuses its storage.
// usage: node e2e.mjs URL PROFILE_DIR OUT_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import * as reading from './screen_reading.mjs';

const require = createRequire(path.join(process.env.MIRA_NODE_MODULES, 'resolve.js'));
const { chromium } = require('playwright-core');

const [url, profileDir, outDir] = process.argv.slice(2);

const { black, raisedFace, pressedFace, creditsFacts, twoChoiceBoxFacts, menuFacts, rulesFacts } = reading;

const failures = [];
let passed = 0;
function Check(condition, what) {
  if (condition) {
    ++passed;
    console.log(`ok   ${what}`);
  } else {
    console.log(`FAIL ${what}`);
    failures.push(what);
  }
}

const context = await chromium.launchPersistentContext(profileDir, {
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  viewport: { width: 1200, height: 800 },
  hasTouch: true,
  locale: 'ja-JP',  // the game as a Japanese browser shows it (the language button is tried too)
});
let page = context.pages()[0] ?? await context.newPage();
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
page.on('console', (message) => { if (message.type() === 'error') pageErrors.push(`console error: ${message.text()}`); });

// The screen readers on the tab the steps drive (On switches it).
const Pixels = (points) => reading.Pixels(page, points);
const WaitForPixels = (facts, seconds) => reading.WaitForPixels(page, facts, seconds);
const WaitFor = (probe, test, seconds) => reading.WaitFor(page, probe, test, seconds);
const WellCells = () => reading.WellCells(page);
// The falling block as [column, row] (the game starts with only row 6 filled).
const FallingBlock = async () => { const block = await reading.FallingBlock(page); return block && [block.column, block.row]; };

// Runs steps with the helpers above driving another tab.
async function On(tab, steps) {
  const kept = page;
  page = tab;
  try {
    return await steps();
  } finally {
    page = kept;
  }
}

// A click at screen pixel (x, y), through the canvas's scaling on the page, held as long as a
// child holds it (a release that arrives while the program waits must not upset the page).
async function ClickScreen(x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 400, {delay: 90});
}

// The credits screen ends on a key; a key typed at the very start of a round of its animation is
// taken and lost, so press again until the menu is there.
async function PassCredits() {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await page.keyboard.press('a');
    if (await WaitForPixels(menuFacts, 3)) return true;
  }
  return false;
}

async function OpenPage() {
  await page.goto(url);
  Check(await WaitForPixels(creditsFacts, 15), 'the credits screen is shown');
  Check(await PassCredits(), 'a key leads to the main menu');
}

async function PlayAGame() {
  await ClickScreen(300, 136);  // "ゲームをはじめる", the first button
  Check(await WaitForPixels([[127, 63, black], [320, 288, black]]), 'the game draws the well');
  // A new game: six blocks on the bottom row, nothing above them but the falling block.
  const NewGame = (cells) => cells.filter(([, row]) => row === 6).length === 6 && cells.filter(([, row]) => row < 6).length <= 1;
  Check(NewGame(await WaitFor(WellCells, NewGame)), 'the well holds six blocks on its bottom row');
  const block = await WaitFor(FallingBlock, (block) => block !== null);
  Check(block !== null, `a block falls (seen at ${JSON.stringify(block)})`);
  if (block === null) return;
  const [column] = block;
  const step = await reading.StepToLowerNeighbour(page, column);
  await page.keyboard.press(step > 0 ? 'ArrowRight' : 'ArrowLeft');
  const moved = await WaitFor(FallingBlock, (b) => b !== null && b[0] === column + step);
  Check(moved !== null && moved[0] === column + step, `an arrow key moves the block to column ${column + step}`);
  await page.keyboard.press(step > 0 ? 'ArrowLeft' : 'ArrowRight');
  const back = await WaitFor(FallingBlock, (b) => b !== null && b[0] === column);
  Check(back !== null && back[0] === column, 'the other arrow key moves it back');
  // Hidden (another tab over it, the screen off), the page's time stands still: no block falls.
  await SetVisibility(page, 'hidden');
  const still = await WellCells(), hidden = await FallingBlock();
  await page.waitForTimeout(5000);
  Check(JSON.stringify(await WellCells()) === JSON.stringify(still), 'a hidden page lets no block fall for 5 s');
  await SetVisibility(page, 'visible');
  const fell = await WaitFor(FallingBlock, (b) => b !== null && hidden !== null && b[1] > hidden[1]);
  Check(fell !== null && hidden !== null && fell[1] > hidden[1], 'shown again, the block falls on');
  await page.keyboard.press('Enter');
  // Dropped, the block lands on the bottom row (or its column adds up to ten and empties).
  const landed = await WaitFor(WellCells, (cells) => cells.some(([c, r]) => c === column && r === 5)
                                                    || !cells.some(([c, r]) => c === column && r === 6));
  Check(landed.some(([c, r]) => c === column && r === 5) || !landed.some(([c, r]) => c === column && r === 6),
        'Return drops the block to the bottom');
  Check(await page.evaluate(() => Module.miraPage.beeps > 0 && Module.miraPage.audio.state !== 'closed'),
        'the fall steps beep through Web Audio');
  await page.keyboard.press('Escape');
  Check(await WaitForPixels(twoChoiceBoxFacts), 'Esc ends the game with the game-over box');
  await ClickScreen(320, 216);  // "メニューにもどる", its second button
  Check(await WaitForPixels(menuFacts), 'the game-over box leads back to the menu');
}

const digitButtonFaces = [[310, 130], [430, 130]];  // inside "１から５まで" and "１から９まで", clear of their text

// A tap at screen pixel (x, y).
async function TapScreen(x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 400);
}

async function OpenRules() {
  await ClickScreen(300, 168);  // "ルールをきめる", the second button
  return WaitForPixels(rulesFacts);
}

async function ChangeASetting() {
  Check(await OpenRules(), 'the second menu button opens the rules screen');
  Check(await WaitForPixels([[...digitButtonFaces[0], pressedFace], [...digitButtonFaces[1], raisedFace]]),
        'the delivered settings have blocks of 1 to 5');
  await ClickScreen(480, 120);  // "１から９まで"
  Check(await WaitForPixels([[...digitButtonFaces[0], raisedFace], [...digitButtonFaces[1], pressedFace]]),
        'a click chooses blocks of 1 to 9');
  await ClickScreen(472, 360);  // "きめたよ"
  Check(await WaitForPixels(menuFacts), '"きめたよ" saves and goes back to the menu');
  // The save went through to IndexedDB at once, not only when the page is left.
  const lines = await WaitFor(SavedDataFileLines, (lines) => lines[1] === '9');
  Check(lines[1] === '9', `the browser storage holds the new mira.dat at once (seen ${JSON.stringify(lines.slice(0, 4))})`);
}

// The lines of mira.dat as the player's folder in IndexedDB holds it (IDBFS: database "/save").
async function SavedDataFileLines() {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('/save');
    request.onerror = () => resolve([]);
    request.onsuccess = () => {
      const database = request.result;
      const get = database.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/save/mira.dat');
      get.onerror = () => resolve([]);
      get.onsuccess = () => {
        const bytes = get.result ? get.result.contents : new Uint8Array();
        database.close();
        resolve(new TextDecoder('latin1').decode(bytes).split('\r\n').map((line) => line.trim()));
      };
    };
  }));
}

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
  await page.keyboard.press('Control+c');
  Check(await WaitForPixels(twoChoiceBoxFacts), 'Ctrl+C opens the STOP dialog');
  await ClickScreen(320, 216);  // "もとにもどします"
  Check(await PassCredits(), 'the STOP dialog starts the program over');
}

// The language button: the page starts again in English, and the menu is the English menu the
// program draws (docs/screenshots/english_menu.png, from a session script), pixel for pixel; the
// button again gives the Japanese page back.
async function EnglishPage() {
  const shot = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../docs/screenshots/english_menu.png'));
  const SwitchLanguage = async () => {
    await Promise.all([page.waitForNavigation(), page.click('#language')]);
    return (await WaitForPixels(creditsFacts, 15)) && (await PassCredits());
  };
  Check(await SwitchLanguage(), 'the language button starts the page again, at the credits and the menu');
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
  Check(await SwitchLanguage(), 'the button again: the Japanese page, at the credits and the menu');
  Check(await page.evaluate(() => document.documentElement.lang) === 'ja', 'the page is in Japanese again');
}

// "おしまい" ends the program; the page says so.
async function EndTheProgram() {
  await ClickScreen(300, 232);
  await page.waitForSelector('#ended', { state: 'visible', timeout: 10000 }).catch(() => {});
  Check(await page.isVisible('#ended'), '"おしまい" ends the program and the page says so');
  Check(await WaitForPixels([[320, 200, black], [5, 5, black]]), 'the ended program leaves a cleared screen');
}

async function SettingKept() {
  // The tap must work as a touch: the page turns off the mouse events a browser makes up from it.
  await page.evaluate(() => {
    window.mouseDownsSeen = 0;
    document.addEventListener('mousedown', () => ++window.mouseDownsSeen, true);
  });
  await TapScreen(300, 168);
  Check(await WaitForPixels(rulesFacts), 'a tap on "ルールをきめる" opens the rules screen after the reload');
  Check(await page.evaluate(() => window.mouseDownsSeen) === 0, 'the tap came through as a touch, not as a mouse click');
  Check(await WaitForPixels([[...digitButtonFaces[0], raisedFace], [...digitButtonFaces[1], pressedFace]]),
        'the setting was kept in the browser storage');
}

const chooseOneToFive = [330, 120], chooseOneToNine = [480, 120], decided = [472, 360];

// From the menu: the rules screen, blocks of 1 to `highest`, "きめたよ".
async function SaveSetting(highest) {
  if (!await OpenRules()) return false;
  await ClickScreen(...(highest === 5 ? chooseOneToFive : chooseOneToNine));
  const face = highest === 5 ? 0 : 1;
  if (!await WaitForPixels([[...digitButtonFaces[face], pressedFace], [...digitButtonFaces[1 - face], raisedFace]])) return false;
  await ClickScreen(...decided);
  return true;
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
  Check(await SaveSetting(highest), 'the rules screen takes a new setting');
  Check(await WaitForPixels(twoChoiceBoxFacts), 'a save into a full storage opens the error dialog');
  Check(await page.evaluate(() => Module.miraStorage?.lastFailure) === 61, 'the error dialog is for a full disk (61)');
  Check(await StoredHighest() === before, 'the storage still holds the old mira.dat');
  await page.evaluate(() => { window.storageFull = false; });
  await ClickScreen(320, 184);  // "再試行", its first button
  Check(await WaitForPixels(menuFacts), 'the retry saves, and the rules screen goes back to the menu');
  const stored = await WaitFor(StoredHighest, (value) => value === String(highest));
  Check(stored === String(highest), `the retry stored the new mira.dat (seen ${stored})`);
}

// The keys of the player's folder in the browser storage.
async function StoredKeys() {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('/save');
    request.onerror = () => resolve([]);
    request.onsuccess = () => {
      const database = request.result;
      const keys = database.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { database.close(); resolve(keys.result.map(String)); };
      keys.onerror = () => { database.close(); resolve([]); };
    };
  }));
}

// The temporary file of a save cut short, kept in storage by an earlier version of the page,
// is gone at the next start, and saves keep no temporary file there.
async function NoTemporaryFilesKept() {
  const leftover = '/save/.mira.dat.new-42-0';
  await page.evaluate((leftover) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save');
    request.onsuccess = () => {
      const database = request.result;
      const transaction = database.transaction(['FILE_DATA'], 'readwrite');
      transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array([49, 13, 10]) }, leftover);
      transaction.oncomplete = () => { database.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
    request.onerror = () => reject(request.error);
  }), leftover);
  Check((await StoredKeys()).includes(leftover), 'a leftover temporary file is planted in the storage');
  await page.reload();
  Check(await PassCredits(), 'the page starts with the leftover in its storage');
  Check(await SaveSetting(9) && await WaitForPixels(menuFacts), 'a save goes back to the menu');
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

// The stored entry of a file, or null; or, given `value`, the entry put back (undefined removes it).
async function StoredEntry(key, change = false, value = undefined) {
  return page.evaluate(([key, change, value]) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save');
    request.onsuccess = () => {
      const database = request.result;
      const transaction = database.transaction(['FILE_DATA'], change ? 'readwrite' : 'readonly');
      const store = transaction.objectStore('FILE_DATA');
      let result = null;
      if (!change) store.get(key).onsuccess = (event) => { result = event.target.result ?? null; };
      else if (value === undefined) store.delete(key);
      else store.put({ ...value, timestamp: new Date() }, key);
      transaction.oncomplete = () => { database.close(); resolve(result); };
      transaction.onabort = () => { database.close(); reject(transaction.error); };
    };
    request.onerror = () => reject(request.error);
  }), [key, change, value]);
}

// Once the folder is made, a mira.dat its storage no longer has is a missing file, as on the
// desktop: the page does not fill it in again, the error dialog says so, and its retry finds the
// file once it is put back into the storage.
async function LostDataFileIsMissing() {
  const kept = await StoredEntry('/save/mira.dat');
  Check(kept !== null, 'the storage holds mira.dat before it is lost');
  await StoredEntry('/save/mira.dat', true);
  await page.goto(url);
  Check(await WaitForPixels(creditsFacts, 15), 'the page starts without mira.dat in its storage');
  let dialog = false;
  for (let attempt = 0; attempt < 5 && !dialog; ++attempt) {
    await page.keyboard.press('a');
    dialog = await WaitForPixels(twoChoiceBoxFacts, 3);
  }
  Check(dialog, 'past the credits, the missing mira.dat opens the error dialog');
  Check(await StoredEntry('/save/mira.dat') === null, 'the page did not fill the lost mira.dat in again');
  await ClickScreen(320, 184);  // "再試行"
  await page.waitForTimeout(500);
  Check(await WaitForPixels(twoChoiceBoxFacts, 2), 'a retry while it is still missing opens the dialog again');
  await StoredEntry('/save/mira.dat', true, kept);
  await ClickScreen(320, 184);
  Check(await WaitForPixels(menuFacts), 'the retry finds mira.dat put back into the storage and goes on to the menu');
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
  const second = await context.newPage();
  await second.addInitScript(FillStorage);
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
  await second.evaluate(() => { window.storageFull = true; });
  Check(await On(second, async () => await SaveSetting(Number(read)) && await WaitForPixels(twoChoiceBoxFacts)),
        'a save in the second tab into a full storage waits in the error dialog');
  await second.evaluate(() => { window.storageFull = false; });
  await SetVisibility(first, 'visible');  // the player comes back to the first tab
  Check(await SaveSetting(Number(other)) && await WaitForPixels(menuFacts), 'the first tab saves a setting of its own');
  await HideTab(second);
  await second.close();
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
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(error.message));
    await tab.addInitScript(refuse);
    await On(tab, async () => {
      await page.goto(url);
      Check(await WaitForPixels(creditsFacts, 15), `${how}: the credits screen is shown`);
      Check(await page.isVisible('#storage'), `${how}: the page says that it cannot keep its data`);
      Check(await PassCredits() && await SaveSetting(9) && await WaitForPixels(menuFacts),
            `${how}: a save goes back to the menu, and the game plays on`);
      Check(await SaveSetting(5) && await WaitForPixels(menuFacts), `${how}: a second save too`);
    });
    Check(errors.length === 0, `${how}: no errors on the page${errors.length ? ': ' + errors.join('; ') : ''}`);
    await tab.close();
  }
  Check(!await page.isVisible('#storage'), 'a page with its storage does not say it has none');
}

try {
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
  await ClickScreen(472, 360);  // "きめたよ"
  Check(await WaitForPixels(menuFacts), 'the rules screen goes back to the menu');
  await IdleMenuDrawsNothing();
  await StopKeyStartsOver();
  await EnglishPage();
  await EndTheProgram();
  await FullStorageIsAFailedSave();
  await NoTemporaryFilesKept();
  await TwoTabs();
  await LostDataFileIsMissing();
  await RefusedStorage();
} catch (error) {
  failures.push(`the test stopped: ${error.stack}`);
  console.log(`FAIL ${error.stack}`);
} finally {
  Check(pageErrors.length === 0, `no errors on the page${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
  await context.close();
}
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
