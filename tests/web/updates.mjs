// Updates that must not break the page, each on a host folder of its own with a ranking stored
// first: a new version uploaded with mira.wasm cut off; a file of the service worker's cache
// damaged, and damaged again while offline; a host half updated (the new page, the program of the
// version before) seen by a browser without the service worker. In each the page runs the version
// it had, or says in a sentence in its language that it cannot start, and its button brings the
// page back; the whole new version is taken once it is there; the stored ranking stays as it was.
// usage: node updates.mjs SITE_DIR SCRATCH_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import fs from 'node:fs';
import path from 'node:path';
import { ActiveWorkerState, Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { menuFacts } from './screen_reading.mjs';
import { CopySite, MakeVersion, Upload, VersionShown } from './site_versions.mjs';
import * as stored from './stored_files.mjs';

const [siteDir, scratchDir] = process.argv.slice(2);

// The second version, made once; each case's host starts with a copy of the first.
const secondDir = path.join(scratchDir, 'second');
MakeVersion(siteDir, secondDir, 'second');

// Settings and a ranking no delivered file has.
const rankingFile = Buffer.from(' 1000 \r\n 5 \r\n 2 \r\n 0 \r\nA\r\n50\r\nB\r\n40\r\nC\r\n30\r\nD\r\n20\r\nE\r\n10\r\n', 'latin1');

// A browser on a host folder of its own holding the first version, the ranking stored and read by
// the page; `workers`: whether the browser has service workers.
async function Open(name, { locale = 'ja-JP', workers = true } = {}) {
  const host = path.join(scratchDir, name);
  CopySite(siteDir, host);
  const url = await Serve(host);
  const context = await OpenBrowser(path.join(scratchDir, `profile-${name}`), { viewport: { width: 1024, height: 768 }, locale });
  // As a browser without service workers (Firefox's private windows have none) has it.
  if (!workers) await context.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
  // With them, how each new worker this page installs ends: 'activated' or 'redundant'.
  if (workers) await context.addInitScript(WatchInstalls);
  // Errors thrown on the page: the browser's own console errors for a file that fails its check are expected.
  const tab = await Tab.First(context, { name, watch: 'page' });
  Object.assign(tab, { host, url, context });
  await tab.page.goto(url);
  Check(await tab.FirstScreen(), `${name}: the first version starts`);
  if (workers) Check(await ActiveWorkerState(tab.page) === 'activated', `${name}: its service worker is active`);
  await stored.StoreFile(tab.page, stored.dataFile, rankingFile);
  await tab.page.reload();
  Check(await Runs(tab, 'first'), `${name}: the page runs with the ranking stored`);
  return tab;
}

// Whether the page runs as version `version`: that version's page, its first screen, a key to the menu.
async function Runs(tab, version) {
  const shown = await tab.WaitFor(() => VersionShown(tab.page), (value) => value === version, 20);
  if (shown !== version) console.log(`     the page is version ${shown}, not ${version}`);
  return shown === version && await tab.FirstScreen() && tab.PressUntil(() => tab.page.keyboard.press('a'), menuFacts);
}

// The sentence that the page cannot start, once shown (its text, or null), and whether the program
// stayed unrun (the page made no Module, or its program did not start).
async function CannotStart(tab) {
  const said = await tab.WaitFor(() => tab.page.evaluate(() => document.body.classList.contains('unsupported') &&
                                                         document.querySelector('#unsupported button') ? document.getElementById('unsupported').textContent : null)
                                                 .catch(() => null), Boolean, 20);
  const unrun = await tab.page.evaluate(() => typeof Module === 'undefined' || !Module.miraPage);
  return { said, unrun };
}

function CheckSentence(tab, { said, unrun }, language) {
  const expected = language === 'ja' ? /^ゲームの ファイルが .*ランキングと ルールは きえません）。 よみなおす$/
                                     : /^The game cannot start .* keeps the ranking and the rules\)\. Load again$/;
  Check(expected.test(said ?? ''), `${tab.name}: the page says in one sentence that it cannot start (${said})`);
  Check(unrun, `${tab.name}: and runs nothing of the program`);
}

// The page's button fetches the site afresh: the page runs as `version`.
async function Afresh(tab, version) {
  await tab.page.click('#unsupported button');
  return Runs(tab, version);
}

async function CheckRankingKept(tab) {
  const bytes = Buffer.from(await stored.StoredBytes(tab.page, stored.dataFile));
  Check(bytes.equals(rankingFile), `${tab.name}: the stored ranking is as it was (${stored.Lines(bytes).slice(4, 6)})`);
}

const CacheNames = (tab) => tab.page.evaluate(() => caches.keys());
// The cache names while no new worker is installing, else null.
const CachesAtRest = (tab) => tab.page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration.installing ? null : caches.keys();
}).catch(() => null);

function WatchInstalls() {
  window.installs = [];
  navigator.serviceWorker.getRegistration().then((registration) => registration && registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker.addEventListener('statechange', () => { if (['activated', 'redundant'].includes(worker.state)) window.installs.push(worker.state); });
  }));
}
// How the new workers installed since the page started ended, once one did (or after 20 s).
const Installs = (tab) => tab.WaitFor(() => tab.page.evaluate(() => window.installs).catch(() => []), (ends) => ends.length > 0, 20);

// The second version uploaded with mira.wasm cut off half way: the first version keeps running and
// its cache stays the only one, at the next start too; once the upload is whole, the second is taken.
async function CutOffUpdate() {
  const tab = await Open('cut-off');
  try {
    const caches = await CacheNames(tab);
    Upload(secondDir, tab.host);
    const wasm = path.join(tab.host, 'mira.wasm');
    fs.truncateSync(wasm, Math.floor(fs.statSync(wasm).size / 2));
    for (const start of ['reload', 'next start']) {
      await tab.page.reload();
      Check(await Runs(tab, 'first'), `cut-off: at the ${start} the first version runs`);
      const installs = await Installs(tab);
      Check(installs.length > 0 && installs.every((end) => end === 'redundant'), `cut-off: the new version was tried and refused (${installs})`);
      const now = await tab.WaitFor(() => CachesAtRest(tab), (names) => JSON.stringify(names) === JSON.stringify(caches), 20);
      Check(JSON.stringify(now) === JSON.stringify(caches), `cut-off: only the first version is cached (${now})`);
    }
    Upload(secondDir, tab.host, ['mira.wasm']);
    await tab.page.reload();
    Check(await Runs(tab, 'second'), 'cut-off: once mira.wasm is whole, the second version is taken and runs');
    await CheckRankingKept(tab);
  } finally {
    tab.CheckNoErrors();
    await tab.context.close();
  }
}

// mira.wasm cut off in the worker's cache (as a damaged disk leaves it): the page still runs, from
// a checked copy the worker fetched again and stored. Damaged again and offline, no whole copy is
// to be had: the page says so (in English here), and back online its button brings it back.
async function DamagedCache() {
  const tab = await Open('damaged', { locale: 'en-US' });
  const Damage = () => tab.page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    const whole = await (await cache.match('mira.wasm')).arrayBuffer();
    await cache.put('mira.wasm', new Response(whole.slice(0, whole.byteLength / 2), { headers: { 'Content-Type': 'application/wasm' } }));
  });
  const CachedSize = () => tab.page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await (await cache.match('mira.wasm')).arrayBuffer()).byteLength;
  });
  try {
    const size = fs.statSync(path.join(siteDir, 'mira.wasm')).size;
    await Damage();
    Check(await CachedSize() < size, 'damaged: the cached mira.wasm is cut off');
    await tab.page.reload();
    Check(await Runs(tab, 'first'), 'damaged: the page runs');
    Check(await CachedSize() === size, 'damaged: the cache holds a whole mira.wasm again');

    await Damage();
    await tab.context.setOffline(true);
    await tab.page.reload();
    CheckSentence(tab, await CannotStart(tab), 'en');
    await tab.context.setOffline(false);
    Check(await Afresh(tab, 'first'), 'damaged: back online, the button brings the page back');
    Check(await ActiveWorkerState(tab.page) === 'activated', 'damaged: with its service worker');
    await CheckRankingKept(tab);
  } finally {
    await tab.context.setOffline(false);
    tab.CheckNoErrors();
    await tab.context.close();
  }
}

// The host half updated, the second version's page uploaded before its program: a browser without
// the service worker finds the mismatch and runs nothing; once the rest is there, the button
// brings the page back as the second version.
async function HalfUpdatedHost() {
  const tab = await Open('half-updated', { workers: false });
  try {
    Upload(secondDir, tab.host, ['index.html']);
    await tab.page.reload();
    CheckSentence(tab, await CannotStart(tab), 'ja');
    Upload(secondDir, tab.host);
    Check(await Afresh(tab, 'second'), 'half-updated: the button brings the page back, as the second version');
    await CheckRankingKept(tab);
  } finally {
    tab.CheckNoErrors();
    await tab.context.close();
  }
}

await Run(async () => {
  await CutOffUpdate();
  await DamagedCache();
  await HalfUpdatedHost();
});
