// Two tabs of the page on one browser storage: a name one tab enters in the ranking stays when
// the other, which read mira.dat before, then saves a rules change. The other way round too: a
// rule chosen in one tab stays when the other saves a name, and that tab then plays by it.
// usage: node tabs_merge.mjs SITE_DIR PROFILE_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { black, plate, pressedFace, raisedFace, creditsFacts, menuFacts, rulesFacts, twoChoiceBoxFacts,
         wellFacts, digitButtonFaces } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';

const [siteDir, profileDir] = process.argv.slice(2);
const url = await Serve(siteDir);
const context = await OpenBrowser(profileDir, { viewport: { width: 1200, height: 800 }, locale: 'ja-JP' });

// The name keyboard: its empty name field and its panel of hints.
const nameKeyboardFacts = [[300, 72, black], [300, 310, plate]];
const Sjis = { mira: [0x82, 0xdd, 0x82, 0xe7], kumo: [0x82, 0xad, 0x82, 0xe0] };  // みら, くも
const Latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// Settings (blocks of 1 to 5) and a ranking that a game of no points enters.
const startFile = Buffer.from(' 1000 \r\n 5 \r\n 2 \r\n 0 \r\nA\r\n-1\r\nB\r\n-2\r\nC\r\n-3\r\nD\r\n-4\r\nE\r\n-5\r\n', 'latin1');

async function ToMenu(tab) {
  await tab.page.goto(url);
  if (!await tab.WaitForPixels(creditsFacts, 15)) return false;
  return tab.PressUntil(() => tab.page.keyboard.press('a'), menuFacts);
}

// From the menu: a game ended at once with Esc (no points), メニューにもどる, the name typed in
// rōmaji and Return; true once the menu is back. These inputs are not pressed again: a second Esc,
// click or Return would act on the screen that came.
async function EnterName(tab, romaji) {
  await tab.StartGame(() => tab.ClickScreen(300, 136));
  if (!await tab.WaitForPixels(wellFacts)) return false;
  await tab.page.keyboard.press('Escape');
  if (!await tab.WaitForPixels(twoChoiceBoxFacts, 10)) return false;
  await tab.ClickScreen(320, 216);
  if (!await tab.WaitForPixels(nameKeyboardFacts, 10)) return false;
  for (const letter of romaji) await tab.page.keyboard.press(letter);
  await tab.page.keyboard.press('Enter');
  return tab.WaitForPixels(menuFacts, 10);
}

const StoredLines = (tab) => stored.StoredBytes(tab.page, stored.dataFile).then(stored.Lines);
const HasName = (lines, name) => lines.some((line, i) => line === Latin1(Sjis[name]) && lines[i + 1] === '0');

// Both tabs at the menu, having read the start file; `first` then does its part, `second` its
// own, and the storage holds both.
async function BothKept(opener, what, firstStep, secondStep, kept) {
  await stored.StoreFile(opener.page, stored.dataFile, startFile);
  const [first, second] = [new Tab(await context.newPage()), new Tab(await context.newPage())];
  Check(await ToMenu(first) && await ToMenu(second), `${what}: both tabs reach the menu`);
  Check(await firstStep(first), `${what}: the first tab saves`);
  Check(await secondStep(second), `${what}: the second tab, which read mira.dat before, saves`);
  const lines = await second.WaitFor(() => StoredLines(second), kept);
  Check(kept(lines), `${what}: the storage keeps both (${JSON.stringify(lines.slice(0, 14))})`);
  // The second tab's own table is the merged one.
  Check(await second.PressUntil(() => second.ClickScreen(300, 168), rulesFacts) &&
        await second.WaitForPixels([[...digitButtonFaces[0], raisedFace], [...digitButtonFaces[1], pressedFace]]),
        `${what}: the second tab's rules screen then shows blocks of 1 to 9`);
  for (const tab of [first, second]) {
    tab.CheckNoErrors();
    await tab.page.close();
  }
}

await Run(async () => {
  const opener = await Tab.First(context);
  Check(await ToMenu(opener), 'the page makes its folder at the first start');
  await opener.WaitFor(() => stored.StoredKeys(opener.page), (keys) => keys.includes(stored.dataFile));
  await BothKept(opener, 'a name, then a rules change', (tab) => EnterName(tab, 'mira'), (tab) => tab.ChooseOneToNine(),
                 (lines) => lines[1] === '9' && HasName(lines, 'mira'));
  await BothKept(opener, 'a rules change, then a name', (tab) => tab.ChooseOneToNine(), (tab) => EnterName(tab, 'kumo'),
                 (lines) => lines[1] === '9' && HasName(lines, 'kumo'));
}, async () => { await context.close(); });
