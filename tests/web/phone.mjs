// The page on a phone, sideways and upright, by touch alone and with the adaptive controls alone:
// the screen as large as the room allows; the menu, the rules, the help, a game, the name typed
// through the device's keyboard, the ranking, STOP and "おしまい" worked by the arrows and OK; a
// quick tap on Esc, STOP or the language button leaves a game going, a held Esc or STOP ends it; a
// tap just beside a button is taken as that button.
// usage: node phone.mjs SITE_DIR PROFILE_DIR OUT_DIR   (MIRA_NODE_MODULES: the folder holding
// playwright-core; OUT_DIR gets the upright phone's picture of a game)
import path from 'node:path';
import { Check, Run, Serve } from './harness.mjs';
import { creditsFacts, menuFacts, menuPlainFacts, rulesFacts, twoChoiceBoxFacts, wellFacts, ChosenFacts,
         titleGreen } from './screen_reading.mjs';
import * as stored from './stored_files.mjs';
import { ClearAColumn, PlantedDataFile, Tablet } from './touch_play.mjs';

const [siteDir, profileDir, outDir] = process.argv.slice(2);
const url = await Serve(siteDir);

const phones = [
  { name: 'sideways', viewport: { width: 844, height: 390 } },
  { name: 'upright', viewport: { width: 390, height: 844 } },
];

// ---- what the screen shows

// The box [left, top, right, bottom] around the keyboard highlight's purple in the screen's
// `area` (the whole screen unless given; a box over a game, whose blocks of 6 are purple too,
// names its own), or null.
let highlightArea = [0, 0, 640, 400];
async function HighlightBox(tablet) {
  return tablet.page.evaluate(([left, top, width, height]) => {
    const pixels = document.getElementById('screen').getContext('2d').getImageData(left, top, width, height).data;
    let box = null;
    for (let y = top; y < top + height; ++y) {
      for (let x = left; x < left + width; ++x) {
        const i = 4 * (width * (y - top) + x - left);
        if (pixels[i] !== 136 || pixels[i + 1] !== 0 || pixels[i + 2] !== 136) continue;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
      }
    }
    return box;
  }, highlightArea);
}
// Looks for the highlight only in `area` while `steps` run.
async function InArea(area, steps) {
  highlightArea = area;
  try { return await steps(); } finally { highlightArea = [0, 0, 640, 400]; }
}
const boxArea = [200, 130, 240, 120];  // the box of two choices
const Around = (box, x, y) => box !== null && box[0] <= x && x <= box[2] && box[1] <= y && y <= box[3];

// The menu's buttons, top to bottom: where a tap (or the highlight) finds each.
const menuButtons = { play: [300, 136], rules: [300, 168], help: [300, 200], end: [300, 232] };

// The controls of the screen that is up, as the page shows them.
async function ShownKeys(tablet) {
  return tablet.page.evaluate(() => [...document.querySelectorAll('button[data-key], #type-name')]
      .filter((button) => button.offsetParent !== null).map((button) => button.dataset.key || button.id).sort().join(' '));
}
const gameKeys = 'esc left return right space stop', buttonKeys = 'down esc left ok right stop up';
const WaitForKeys = (tablet, keys) => tablet.WaitFor(() => ShownKeys(tablet), (shown) => shown === keys, 3);

// ---- steps by the adaptive controls

// Taps the arrow `key` until the highlight stands around screen pixel (x, y); each tap again only
// once the one before has shown (the highlight moved) or plainly was lost.
async function HighlightTo(tablet, key, [x, y]) {
  for (let taps = 0; taps < 12; ++taps) {
    const before = await HighlightBox(tablet);
    if (Around(before, x, y)) return true;
    await tablet.Tap(key);
    await tablet.WaitFor(() => HighlightBox(tablet), (box) => JSON.stringify(box) !== JSON.stringify(before), 1.5);
  }
  return Around(await HighlightBox(tablet), x, y);
}

// OK until `shows`, tapped again only while the screen with the highlight at (x, y) still shows.
async function ChooseWithOk(tablet, at, shows) {
  const Still = async () => Around(await HighlightBox(tablet), ...at);
  return tablet.PressUntil(() => tablet.Tap('ok'), shows, { still: Still });
}

async function MenuTo(tablet, button) {
  const at = menuButtons[button];
  return await HighlightTo(tablet, 'down', at) || HighlightTo(tablet, 'up', at);
}

// Whether the game goes on: a falling block is seen lower within the next seconds.
async function GameGoesOn(tablet) {
  const start = await tablet.WaitFor(() => tablet.Falling(), (block) => block !== null, 3);
  if (start === null) return false;
  const later = await tablet.WaitFor(() => tablet.Falling(), (block) => block !== null && (block.row > start.row || block.column !== start.column), 4);
  return later !== null && !await tablet.Shows(twoChoiceBoxFacts);
}

// ---- the whole visit

async function Layout(tablet, phone) {
  const seen = await tablet.page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const keys = [...document.querySelectorAll('#stage button')].filter((button) => button.offsetParent !== null)
        .map((button) => button.getBoundingClientRect());
    return { screen: { x: box.x, y: box.y, w: box.width, h: box.height }, page: { w: innerWidth, h: innerHeight },
             keys: keys.map((key) => ({ x: key.x, y: key.y, w: key.width, h: key.height })),
             heading: document.querySelector('h1').offsetParent !== null };
  });
  const { screen, page, keys } = seen;
  console.log(`figure: ${phone.name} ${page.w}x${page.h}: the screen ${screen.w.toFixed(0)}x${screen.h.toFixed(0)}, scale ${(screen.w / 640).toFixed(3)}`);
  if (phone.name === 'sideways') {
    Check(screen.h >= 0.95 * page.h, `sideways: the screen takes ${(100 * screen.h / page.h).toFixed(1)} % of the height (95 % at least)`);
    Check(!seen.heading, 'sideways: no page heading above the game\'s own title bar');
    Check(keys.every((key) => key.x + key.w <= screen.x || key.x >= screen.x + screen.w),
          'sideways: the controls in the margins beside the screen');
  } else {
    Check(screen.w >= page.w - 16, `upright: the screen spans the width (${screen.w.toFixed(0)} of ${page.w})`);
    Check(keys.every((key) => key.y >= screen.y + screen.h && key.y + key.h <= page.h), 'upright: the controls below the screen');
  }
  const smallest = Math.min(...keys.map((key) => Math.min(key.w, key.h)));
  Check(smallest >= 48, `${phone.name}: every control at least 48 px (smallest ${smallest.toFixed(0)})`);
}

async function RulesByKeys(tablet) {
  const name = tablet.name;
  Check(await MenuTo(tablet, 'rules') && await ChooseWithOk(tablet, menuButtons.rules, rulesFacts), `${name}: ↓ and OK open the rules`);
  await tablet.PressUntil(() => tablet.Tap('ok'), async () => await HighlightBox(tablet) !== null, { still: rulesFacts });
  Check(await HighlightTo(tablet, 'right', [430, 130]) && await ChooseWithOk(tablet, [430, 130], ChosenFacts(1)),
        `${name}: → and OK choose blocks of 1 to 9`);
  Check(await HighlightTo(tablet, 'down', [472, 360]) && await ChooseWithOk(tablet, [472, 360], menuFacts),
        `${name}: ↓ and OK on "きめたよ" go back to the menu`);
  const lines = stored.Lines(await tablet.WaitFor(() => stored.StoredBytes(tablet.page, stored.dataFile), (bytes) => stored.Lines(bytes)[1] === '9'));
  Check(lines[1] === '9', `${name}: the rule chosen by keys is saved`);
}

// A finger that lands just beside a button, off every other, is taken as that button.
async function NearMiss(tablet) {
  const name = tablet.name;
  Check(await tablet.TapUntil(211, 168, rulesFacts, menuFacts), `${name}: a tap 5 pixels left of "ルールをきめる" opens the rules`);
  Check(await tablet.TapUntil(472, 360, menuFacts, rulesFacts), `${name}: a tap on "きめたよ" goes back`);
}

async function HelpByKeys(tablet) {
  const name = tablet.name;
  const MenuGone = async () => !await tablet.Shows(menuFacts);
  Check(await MenuTo(tablet, 'help') && await ChooseWithOk(tablet, menuButtons.help, MenuGone), `${name}: ↓ and OK open the help`);
  const page = await tablet.UnchangedProbe([32, 40, 576, 290]);
  // The highlight comes on "つぎのページへ"; OK turns the page.
  await tablet.PressUntil(() => tablet.Tap('ok'), async () => await HighlightBox(tablet) !== null, { still: page });
  Check(await ChooseWithOk(tablet, [236, 364], async () => !await page()), `${name}: OK turns the help's page`);
  Check(await HighlightTo(tablet, 'left', [80, 364]) && await ChooseWithOk(tablet, [80, 364], menuFacts),
        `${name}: ← and OK on "みました" go back to the menu`);
}

// A game from the menu by OK: the slips that must not end it, a cleared column, a held Esc, the
// name typed on the device's keyboard, the ranking that holds it.
async function GameByKeys(tablet) {
  const name = tablet.name;
  Check(await MenuTo(tablet, 'play'), `${name}: ↑ brings the highlight to "ゲームをはじめる"`);
  await tablet.StartGame(() => tablet.Tap('ok'), menuFacts);
  Check(await tablet.WaitForPixels(wellFacts), `${name}: OK starts a game`);
  Check(await WaitForKeys(tablet, gameKeys) === gameKeys, `${name}: in a game ← →, drop, hold, Esc and STOP (${await ShownKeys(tablet)})`);
  if (name === 'upright') {
    await tablet.WaitFor(() => tablet.Falling(), (block) => block !== null && block.row >= 1, 5);
    await tablet.page.screenshot({ path: path.join(outDir, 'phone-upright.png') });
  }

  for (const key of ['esc', 'stop']) {
    await tablet.Tap(key);
    Check(await GameGoesOn(tablet), `${name}: a quick tap on ${key} leaves the game going`);
  }
  await tablet.page.touchscreen.tap(...Object.values(await Centre(tablet, '#language')));
  Check(await GameGoesOn(tablet), `${name}: the language button leaves the game going`);
  Check(await tablet.page.isVisible('#languages'), `${name}: and only opens the list of languages`);
  await tablet.page.touchscreen.tap(...Object.values(await Centre(tablet, '#language')));  // closes it

  Check(await ClearAColumn(tablet), `${name}: the controls clear a column`);
  Check(await tablet.PressUntil(() => tablet.Hold('esc', 800), twoChoiceBoxFacts, { still: wellFacts }),
        `${name}: Esc held ends the game with the game-over box`);
  await WaitForKeys(tablet, buttonKeys);
  const OnKeyboard = async () => !await tablet.Shows(twoChoiceBoxFacts) && !await tablet.Shows(menuFacts);
  Check(await InArea(boxArea, async () => await HighlightTo(tablet, 'down', [320, 216]) && ChooseWithOk(tablet, [320, 216], OnKeyboard)),
        `${name}: ↓ and OK on "メニューにもどる" open the name keyboard`);

  Check(await tablet.WaitFor(() => tablet.page.isVisible('#type-name'), Boolean, 3), `${name}: the name keyboard offers the device's keyboard`);
  await tablet.page.touchscreen.tap(...Object.values(await Centre(tablet, '#type-name')));
  Check(await tablet.WaitFor(() => tablet.page.evaluate(() => document.activeElement.id), (id) => id === 'typed', 3) === 'typed',
        `${name}: its button brings up the text field`);
  const nameArea = [224, 56, 200, 48];  // the name field, row 5 from column 30
  const Unchanged = await tablet.UnchangedProbe(nameArea);
  await tablet.page.keyboard.insertText('ミラ');
  Check(await tablet.WaitFor(async () => !await Unchanged(), Boolean, 3), `${name}: kana typed in the field show in the name`);
  Check(await tablet.PressUntil(() => tablet.Tap('ok'), menuFacts, { still: OnKeyboard }), `${name}: OK finishes the name`);
  const mira = Buffer.from([0x82, 0xdd, 0x82, 0xe7]).toString('latin1');  // みら in CP932
  const lines = stored.Lines(await tablet.WaitFor(() => stored.StoredBytes(tablet.page, stored.dataFile), (bytes) => stored.Lines(bytes)[4] === mira));
  Check(lines[4] === mira && Number(lines[5]) > 0, `${name}: the ranking's first place holds the typed name みら (${lines[5]} points)`);
}

// STOP held in a game opens the STOP box, and "もとにもどします" by ↓ and OK starts over.
async function StopByKeys(tablet) {
  const name = tablet.name;
  Check(await MenuTo(tablet, 'play'), `${name}: the highlight back on "ゲームをはじめる"`);
  await tablet.StartGame(() => tablet.Tap('ok'), menuFacts);
  const stopBox = [...twoChoiceBoxFacts, [300, 141, titleGreen]];
  Check(await tablet.PressUntil(() => tablet.Hold('stop', 800), stopBox, { still: wellFacts }), `${name}: STOP held opens the STOP box`);
  Check(await InArea(boxArea, async () => await HighlightTo(tablet, 'down', [320, 216]) && ChooseWithOk(tablet, [320, 216], creditsFacts)),
        `${name}: ↓ and OK on "もとにもどします" start over`);
  Check(await tablet.PressUntil(() => tablet.Tap('return'), menuPlainFacts, { still: creditsFacts }), `${name}: and a tap leads to the menu`);
}

// "おしまい": the last screen dimmed under a large play-again button, which starts again.
async function EndByKeys(tablet) {
  const name = tablet.name;
  const Ended = () => tablet.page.isVisible('#restart');
  Check(await MenuTo(tablet, 'end') && await ChooseWithOk(tablet, menuButtons.end, Ended), `${name}: ↓ and OK on "おしまい" end the program`);
  const seen = await tablet.page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const button = document.getElementById('restart').getBoundingClientRect();
    const cover = document.getElementById('ended').getBoundingClientRect();
    return { middle: Math.abs(button.x + button.width / 2 - (screen.x + screen.width / 2)) < 2 &&
                     Math.abs(button.y + button.height / 2 - (screen.y + screen.height / 2)) < screen.height / 4,
             covered: cover.width >= screen.width - 1 && cover.height >= screen.height - 1,
             size: button.height, text: document.getElementById('restart').textContent,
             hint: document.getElementById('ended-text').textContent };
  });
  Check(await tablet.Shows(menuFacts) && seen.covered, `${name}: the last screen stays, dimmed under the page's message`);
  Check(seen.middle && seen.size >= 56 && seen.text === 'もういちど あそぶ', `${name}: a large "${seen.text}" in the middle (${seen.size} px)`);
  Check(seen.hint.includes('さわって'), `${name}: the hint says to touch it (${seen.hint})`);
  await tablet.page.touchscreen.tap(...Object.values(await Centre(tablet, '#restart')));
  Check(await tablet.FirstScreen(), `${name}: it starts the game again`);
}

async function Centre(tablet, selector) {
  const box = await tablet.page.locator(selector).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function Visit(phone) {
  const tablet = await Tablet.Open(profileDir, phone.name, { viewport: phone.viewport, locale: 'ja-JP' });
  try {
    await tablet.page.goto(url);
    Check(await tablet.FirstScreen(), `${phone.name}: the first screen`);
    await stored.StoreFile(tablet.page, stored.dataFile, PlantedDataFile());
    await tablet.page.reload();
    await tablet.FirstScreen();
    Check(await WaitForKeys(tablet, gameKeys) === gameKeys, `${phone.name}: the first screen shows the game's keys`);
    await Layout(tablet, phone);
    Check(await tablet.PressUntil(() => tablet.Tap('return'), menuPlainFacts, { still: creditsFacts }),
          `${phone.name}: a tap on a control leads to the menu`);
    Check(await WaitForKeys(tablet, buttonKeys) === buttonKeys, `${phone.name}: the menu shows the arrows and OK (${await ShownKeys(tablet)})`);
    await Layout(tablet, phone);
    await RulesByKeys(tablet);
    await NearMiss(tablet);
    await HelpByKeys(tablet);
    await GameByKeys(tablet);
    await StopByKeys(tablet);
    await EndByKeys(tablet);
  } finally {
    tablet.CheckNoErrors();
    await tablet.Close();
  }
}

await Run(async () => {
  for (const phone of phones) await Visit(phone);
});
