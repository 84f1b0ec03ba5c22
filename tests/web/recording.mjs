// A session on the page played by taps alone (a game ended with Esc, a rule chosen and saved),
// whose recording the page's own link downloads; replayed headless by the desktop program, it
// meets every recorded screen and leaves the mira.dat the page stored. A game that enters the
// ranking keeps its recording in the browser's storage, offered by a link of the page that
// replays the same way. The error dialog brings a message with a link to the recording so far.
// usage: node recording.mjs SITE_DIR PROFILE_DIR OUT_DIR MIRA SOURCE_DIR   (MIRA_NODE_MODULES: the
// folder holding playwright-core). OUT_DIR gets page_session.script and page_session.mira.dat.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Check, Run, Serve } from './harness.mjs';
import { black, plate, creditsFacts, menuFacts, rulesFacts, twoChoiceBoxFacts, wellFacts, ChosenFacts } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';
import { Tablet } from './touch_play.mjs';

const [siteDir, profileDir, outDir, mira, sourceDir] = process.argv.slice(2);
const url = await Serve(siteDir);
const tablet = await Tablet.Open(profileDir, 'recorder', { viewport: { width: 1024, height: 768 }, locale: 'ja-JP' });
const recordingFile = path.join(outDir, 'page_session.script'), dataFile = path.join(outDir, 'page_session.mira.dat');

async function PlayBySession() {
  await tablet.page.goto(url);
  Check(await tablet.FirstScreen(), 'the page shows its first screen');
  Check(await tablet.TapUntil(320, 300, menuFacts, creditsFacts), 'a tap passes the first screen');
  await tablet.StartGame(() => tablet.TapScreen(300, 136));
  Check(await tablet.WaitForPixels(wellFacts), 'a tap starts a game');
  Check(await tablet.PressUntil(() => tablet.Hold('esc', 1200), twoChoiceBoxFacts, { still: wellFacts }),
        'Esc held ends it');
  Check(await tablet.TapUntil(320, 216, menuFacts, twoChoiceBoxFacts), '"メニューにもどる" goes back to the menu');
  Check(await tablet.TapUntil(300, 168, rulesFacts, menuFacts), 'a tap opens the rules screen');
  Check(await tablet.TapUntil(480, 120, ChosenFacts(1), ChosenFacts(0)), 'a tap chooses blocks of 1 to 9');
  Check(await tablet.TapUntil(472, 360, menuFacts, ChosenFacts(1)), '"きめたよ" saves it and goes back to the menu');
}

async function DownloadRecording() {
  fs.mkdirSync(outDir, { recursive: true });
  await DownloadFrom(tablet.page.locator('#recording-download'), recordingFile);
  const saved = await tablet.WaitFor(() => stored.StoredBytes(tablet.page, stored.dataFile),
                                     (bytes) => stored.Lines(bytes)[1] === '9');
  fs.writeFileSync(dataFile, Buffer.from(saved));
  const text = fs.readFileSync(recordingFile, 'latin1');
  Check(text.startsWith('mira-recording 1\n'), 'the page\'s link downloads the run\'s recording');
  Check(/^mouse .* 1$/m.test(text), 'the recording holds the taps');
  Check(stored.Lines(saved)[1] === '9', 'the page stored the rule chosen');
}

// Downloads what the page's link `link` gives into `file`.
async function DownloadFrom(link, file) {
  const box = await link.boundingBox();
  const [download] = await Promise.all([
    tablet.page.waitForEvent('download', { timeout: 10000 }),
    tablet.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2),
  ]);
  await download.saveAs(file);
}

// A ranking that a game of no points enters first; the game ended with Esc, a name typed.
async function RankedGameKept() {
  const startFile = ' 1000 \r\n 5 \r\n 2 \r\n 0 \r\nA\r\n-1\r\nB\r\n-2\r\nC\r\n-3\r\nD\r\n-4\r\nE\r\n-5\r\n';
  await stored.StoreFile(tablet.page, stored.dataFile, Buffer.from(startFile, 'latin1'));
  await tablet.page.goto(url);
  Check(await tablet.FirstScreen() && await tablet.TapUntil(320, 300, menuFacts, creditsFacts),
        'the page starts again with a ranking a game of no points enters');
  Check(await tablet.page.locator('#ranking-recordings a').count() === 0, 'no ranked game has a recording yet');
  await tablet.StartGame(() => tablet.TapScreen(300, 136));
  await tablet.page.keyboard.press('Escape');
  Check(await tablet.WaitForPixels(twoChoiceBoxFacts, 10), 'Esc ends the game');
  await tablet.TapScreen(320, 216);
  Check(await tablet.WaitForPixels([[300, 72, black], [300, 310, plate]], 10), 'the game enters the ranking');
  for (const letter of 'mira') await tablet.page.keyboard.press(letter);
  await tablet.page.keyboard.press('Enter');
  Check(await tablet.WaitForPixels(menuFacts, 10), 'the name goes in and the menu is back');
  const keys = await tablet.WaitFor(() => stored.StoredKeys(tablet.page), (k) => k.includes('/save/ranking-1.script'));
  Check(keys.includes('/save/ranking-1.script') && !keys.includes('/save/ranking-2.script'),
        'the browser\'s storage keeps the recording of place 1 only');
  const link = tablet.page.locator('#ranking-recordings a[data-place="1"]');
  Check(await link.isVisible(), 'the page offers the game in place 1');
  const rankedFile = path.join(outDir, 'ranked.script');
  await DownloadFrom(link, rankedFile);
  const saved = Buffer.from(await stored.StoredBytes(tablet.page, stored.dataFile));
  const replayed = Replayed(rankedFile);
  Check(replayed.status === 0, `the ranked game's recording replays headless${replayed.status === 0 ? '' : ': ' + replayed.stderr}`);
  Check(replayed.dataFile.equals(saved), 'to the mira.dat that game saved');
  fs.rmSync(rankedFile);
}

// The recording `file` replayed headless by the desktop program into a folder of its own: its
// exit status, stderr and the mira.dat it left.
function Replayed(file) {
  const folder = fs.mkdtempSync(path.join(outDir, 'replay-'));
  for (const name of ['NUM1TO9.PAT', 'NYAN.PAT']) fs.copyFileSync(path.join(sourceDir, 'data', name), path.join(folder, name));
  const run = spawnSync(mira, ['--script', file, '--data-dir', folder], { encoding: 'utf8', timeout: 60000 });
  const left = path.join(folder, 'mira.dat');
  const dataFile = fs.existsSync(left) ? fs.readFileSync(left) : Buffer.alloc(0);
  fs.rmSync(folder, { recursive: true, force: true });
  return { status: run.status, stderr: run.stderr, dataFile };
}

// The session's recording replayed headless.
function Replay() {
  const run = Replayed(recordingFile);
  Check(run.status === 0, `the recording replays headless to every recorded screen${run.status === 0 ? '' : ': ' + run.stderr}`);
  Check(run.dataFile.equals(fs.readFileSync(dataFile)), 'the replay leaves the mira.dat the page stored');
}

// A mira.dat lost from the storage: past the credits the error dialog, and under the screen the
// message whose link downloads the recording up to it.
async function ReportAtTheErrorDialog() {
  const report = tablet.page.locator('#recording-report');
  Check(await report.isHidden(), 'no report message while nothing went wrong');
  const kept = await stored.StoredEntry(tablet.page, stored.dataFile);
  await stored.DeleteStored(tablet.page, stored.dataFile);
  await tablet.page.goto(url);
  Check(await tablet.FirstScreen(), 'the page starts without mira.dat');
  Check(await tablet.page.locator('#ranking-recordings a[data-place="1"]').isVisible(),
        'started again, the page offers the ranked game from its storage');
  Check(await tablet.TapUntil(320, 300, twoChoiceBoxFacts, creditsFacts), 'past the credits, the error dialog');
  await report.waitFor({ state: 'visible', timeout: 5000 }).catch(() => {});
  Check(await report.isVisible(), 'the error dialog brings the report message');
  const reported = path.join(outDir, 'reported.script');
  await DownloadFrom(report.locator('a'), reported);
  const text = fs.readFileSync(reported, 'latin1');
  Check(text.startsWith('mira-recording 1\n') && /^datafile none$/m.test(text),
        'its link downloads the recording of the run without mira.dat');
  fs.rmSync(reported);
  await stored.PutStoredEntry(tablet.page, stored.dataFile, kept);
}

await Run(async () => {
  await PlayBySession();
  await DownloadRecording();
  Replay();
  await RankedGameKept();
  await ReportAtTheErrorDialog();
  tablet.CheckNoErrors();
}, () => tablet.Close());
