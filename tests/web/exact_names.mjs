// A Spanish name with ñ on the page: mira.dat in the browser storage keeps its plain letters, and
// mira-exact-names.txt beside it the name; after the page starts again the program reads that file
// from the storage, and its next save writes it back there.
// usage: node exact_names.mjs SITE_DIR PROFILE_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { black, plate, creditsFacts, menuFacts, twoChoiceBoxFacts, wellFacts } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';

const [siteDir, profileDir] = process.argv.slice(2);
const url = await Serve(siteDir);
const context = await OpenBrowser(profileDir, { viewport: { width: 1200, height: 800 }, locale: 'es-ES' });

const nameKeyboardFacts = [[300, 72, black], [300, 310, plate]];
const startFile = Buffer.from(' 1000 \r\n 5 \r\n 2 \r\n 0 \r\nA\r\n-1\r\nB\r\n-2\r\nC\r\n-3\r\nD\r\n-4\r\nE\r\n-5\r\n', 'latin1');
const exactFile = '/save/mira-exact-names.txt';
const StoredText = (tab, path) => stored.StoredBytes(tab.page, path).then((bytes) => Buffer.from(bytes).toString('utf8'));

async function ToMenu(tab) {
  await tab.page.goto(url);
  if (!await tab.WaitForPixels(creditsFacts, 15)) return false;
  return tab.PressUntil(() => tab.page.keyboard.press('a'), menuFacts);
}

// A letter's key as a keyboard that has it gives it (playwright's keyboard has only US keys).
async function PressLetter(tab, letter) {
  if (letter < '\x7f') return tab.page.keyboard.press(letter);
  return tab.page.evaluate((key) => {
    for (const type of ['keydown', 'keyup']) document.dispatchEvent(new KeyboardEvent(type, { key, bubbles: true }));
  }, letter);
}

// From the menu: a game ended at once (no points, so first), the name typed, Return.
async function EnterName(tab, letters) {
  await tab.StartGame(() => tab.ClickScreen(300, 136));
  if (!await tab.WaitForPixels(wellFacts)) return false;
  await tab.page.keyboard.press('Escape');
  if (!await tab.WaitForPixels(twoChoiceBoxFacts, 10)) return false;
  await tab.ClickScreen(320, 216);
  if (!await tab.WaitForPixels(nameKeyboardFacts, 10)) return false;
  for (const letter of letters) await PressLetter(tab, letter);
  await tab.page.keyboard.press('Enter');
  return tab.WaitForPixels(menuFacts, 10);
}

await Run(async () => {
  const tab = await Tab.First(context);
  Check(await ToMenu(tab), 'the page makes its folder at the first start');
  await tab.WaitFor(() => stored.StoredKeys(tab.page), (keys) => keys.includes(stored.dataFile));
  await stored.StoreFile(tab.page, stored.dataFile, startFile);
  Check(await ToMenu(tab) && await EnterName(tab, 'Niño'), 'Niño is typed and entered');
  const line = '1 4e696e6f Niño\r\n';
  let text = await tab.WaitFor(() => StoredText(tab, exactFile), (found) => found === line);
  Check(text === line, `the storage keeps the name beside mira.dat (${JSON.stringify(text)})`);
  const lines = stored.Lines(await stored.StoredBytes(tab.page, stored.dataFile));
  Check(lines[4] === 'Nino' && lines[5] === '0', `mira.dat keeps its plain letters (${JSON.stringify(lines.slice(4, 6))})`);
  // A line as another writer might end it: only a program that read it from the storage after
  // the new start writes it back, in its own form, when it next saves.
  await stored.StoreFile(tab.page, exactFile, Buffer.from('1 4e696e6f Niño\n', 'utf8'));
  Check(await ToMenu(tab) && await tab.ChooseOneToNine(), 'the page starts again and saves a rule');
  text = await tab.WaitFor(() => StoredText(tab, exactFile), (found) => found === line);
  Check(text === line, `the name read back from the storage is saved again (${JSON.stringify(text)})`);
  tab.CheckNoErrors();
}, async () => { await context.close(); });
