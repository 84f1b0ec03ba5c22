// The page with a key held down: a Return held from a game's start, repeating as a browser repeats
// a held key (keydown events with repeat set), drops block after block, yet the game-over box that
// comes up meanwhile waits: no highlight and no choice, until Return is let go and pressed again.
// usage: node held_keys.mjs SITE_DIR PROFILE_DIR   (MIRA_NODE_MODULES: the folder holding playwright-core)
import { Check, OpenBrowser, Run, Serve, Tab } from './harness.mjs';
import { menuFacts, twoChoiceBoxFacts, TwoChoiceHighlight, TwoChoicePlain, wellFacts } from './screen_reading.mjs';

const [siteDir, profileDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const context = await OpenBrowser(profileDir, { viewport: { width: 1200, height: 800 } });
const tab = await Tab.First(context);
const page = tab.page;

// Return held, a keydown every 40 ms (the first a press, each next one a repeat), until `shows`
// shows (`seconds` at most); whether it did.
async function HoldReturnUntil(shows, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    await page.keyboard.down('Enter');
    if (await tab.Shows(shows)) return true;
    await tab.Wait(40);
  }
  return false;
}

await Run(async () => {
  await page.goto(url);
  Check(await tab.FirstScreen(), 'the credits screen is shown');
  Check(await tab.PressUntil(() => page.keyboard.press('a'), menuFacts), 'a key leads to the menu');
  await tab.StartGame(() => tab.ClickScreen(300, 136));
  Check(await tab.WaitForPixels(wellFacts), 'the game draws the well');
  // Six rows fill in about a second of repeats; blocks left to fall a row a second take far longer.
  const start = Date.now();
  Check(await HoldReturnUntil(twoChoiceBoxFacts, 15), `Return held drops the blocks: the game-over box after ${Date.now() - start} ms`);
  const waiting = [...twoChoiceBoxFacts, ...TwoChoicePlain(1)];
  Check(!await HoldReturnUntil(TwoChoiceHighlight(1), 2), 'its repeats for 2 s show no highlight on the box');
  await page.keyboard.up('Enter');
  await tab.SettledPrint();
  Check(await tab.Shows(waiting), 'let go, the box still waits: no highlight, no choice');
  Check(await tab.PressUntil(() => page.keyboard.press('Enter'), TwoChoiceHighlight(1), { still: waiting }),
        'Return pressed again shows the highlight');
}, async () => {
  tab.CheckNoErrors();
  await context.close();
});
