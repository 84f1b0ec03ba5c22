// Playing the page by touch, for the browser tests: a tab driven by taps and held fingers on the
// on-screen controls and the screen, a data file whose ranking any cleared column enters, and a
// game steered by the controls until it clears a column.
import fs from 'node:fs';
import path from 'node:path';
import { OpenBrowser, Tab } from './harness.mjs';
import { twoChoiceBoxFacts } from './screen_reading.mjs';

// One browser profile per device, each driven only by touch: taps on the screen's pixels, taps and
// held fingers on the controls (through the DevTools protocol, which can hold several fingers at once).
export class Tablet extends Tab {
  static async Open(profileDir, name, options) {
    const context = await OpenBrowser(path.join(profileDir, name), { hasTouch: true, isMobile: true, ...options });
    const tablet = new Tablet(context.pages()[0] ?? await context.newPage(), { name });
    tablet.context = context;
    tablet.cdp = await context.newCDPSession(tablet.page);
    return tablet;
  }
  // The middle of the control `key`, once the screen that is up shows it.
  async ControlPoint(key) {
    const button = this.page.locator(`button[data-key="${key}"]`);
    await button.waitFor({ state: 'visible', timeout: 5000 });
    const box = await button.boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  async Tap(key) {
    const point = await this.ControlPoint(key);
    await this.page.touchscreen.tap(point.x, point.y);
  }
  // Taps screen pixel (x, y) on the screen `from` until the screen `to` shows.
  TapUntil(x, y, to, from) { return this.PressUntil(() => this.TapScreen(x, y), to, { still: from }); }
  // Taps the control `key` in a game until the falling block (probed, or null) satisfies `done`,
  // tapped again only while it satisfies `still`: its column and row before the tap.
  TapInGame(key, done, still) {
    const Block = (test) => async () => test(await this.Falling());
    return this.PressUntil(() => this.Tap(key), Block(done), { still: Block(still), seconds: 0.6 });
  }
  // Fingers down on the controls (or screen points) by id; Touch([...]) with the fingers still down.
  async Touch(type, fingers) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: fingers.map(({ id, x, y }) => ({ id, x, y, radiusX: 5, radiusY: 5, force: 1 })) });
  }
  // A finger held on the control `key` for `ms` milliseconds, then lifted.
  async Hold(key, ms) {
    const finger = { id: 7, ...await this.ControlPoint(key) };
    await this.Touch('touchStart', [finger]);
    await this.Wait(ms);
    await this.Touch('touchEnd', []);
  }
  async Close() { await this.context.close(); }
}

// mira.dat as the delivered one, with the ranking's scores all 0 and its first name moved last,
// so that any game with a cleared column enters the ranking at the top, under a name not there yet.
export function PlantedDataFile() {
  const lines = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), '../../data/mira.dat'),
                                'latin1').split('\r\n');
  const header = lines.slice(0, 4), names = [];
  for (let i = 4; i + 1 < lines.length; i += 2) names.push(lines[i]);
  names.push(names.shift());
  const text = [...header, ...names.flatMap((name) => [name, ' 0'])].join('\r\n') + '\r\n';
  return Array.from(Buffer.from(text, 'latin1'));
}

// The height of a column's stack in a well of digits.
export const StackOf = (well, column) => { let height = 0; while (height < 7 && well[column - 1][6 - height] > 0) ++height; return height; };

// Steers falling blocks by taps on the controls until a column is cleared (its sum a multiple of
// ten): each block goes onto a column it clears, else onto the lowest stack. True once cleared.
export async function ClearAColumn(tablet) {
  for (let blocks = 0; blocks < 40; ++blocks) {
    const block = await tablet.WaitFor(() => tablet.Falling(), (b) => b !== null && b.row <= 2, 6);
    if (block === null && await tablet.WaitForPixels(twoChoiceBoxFacts, 1)) {
      // The well filled up before a column cleared (the digits fall as they will): a game of no
      // points enters no ranking, so "もういちど" gives a fresh well to go on in.
      await tablet.StartGame(() => tablet.TapScreen(320, 184), twoChoiceBoxFacts);
      continue;
    }
    if (block === null) {
      console.log(`     no falling block in ${JSON.stringify(await tablet.Well())}`);
      return false;
    }
    const well = await tablet.Well();
    well[block.column - 1][block.row] = 0;  // the stacks without the falling block
    const stacks = well.map((cells) => cells.slice(1).filter((digit) => digit !== 0));
    const sums = stacks.map((stack) => stack.reduce((a, b) => a + b, 0));
    let target = sums.findIndex((sum, i) => (sum + block.digit) % 10 === 0 && stacks[i].length > 0) + 1;
    const clears = target > 0;
    if (!clears) target = stacks.map((stack, i) => [stack.length, i + 1]).sort((a, b) => a[0] - b[0])[0][1];
    // A column at a time, each tap tried again while the block is still seen where it was (a
    // move into the column it came in by is refused in row 0); landed meanwhile, the next one.
    let column = block.column;
    while (column !== target) {
      const next = column + Math.sign(target - column), from = column;
      if (!await tablet.TapInGame(target > column ? 'right' : 'left', (b) => b !== null && b.column === next,
                                  (b) => b !== null && b.column === from && b.row >= block.row)) break;
      column = next;
    }
    if (column !== target) continue;
    const there = await tablet.Falling();
    if (there === null || there.column !== target) continue;
    // Dropped: the stack grows by one (or empties); tapped again only while the block still falls there.
    const stackBefore = StackOf(await tablet.Well(), target);
    const Dropped = async () => StackOf(await tablet.Well(), target) !== stackBefore;
    const StillAbove = async () => {
      const b = await tablet.Falling();
      return b !== null && b.column === target && b.row >= there.row && !await Dropped();
    };
    await tablet.PressUntil(() => tablet.Tap('return'), Dropped, { still: StillAbove, seconds: 0.6 });
    if (clears) {
      const emptied = await tablet.WaitFor(() => tablet.Well(), (w) => w[target - 1][6] === 0, 3);
      if (emptied[target - 1][6] === 0) return true;
    }
    await tablet.WaitFor(() => tablet.Falling(), (b) => b === null || b.row === 0, 3);
  }
  console.log(`     no column cleared: ${JSON.stringify(await tablet.Well())}`);
  return false;
}
