// Reading the game's screen back from the page's canvas, for the browser tests: palette colours,
// the facts (pixel, colour) that tell the screens apart, the well's cells and the falling block.
// Every reader takes the page (a Playwright Page) it reads.

// A palette code &HGRB as the canvas shows it.
export function Colour(code) {
  const g = (code >> 8) & 15, r = (code >> 4) & 15, b = code & 15;
  return [r * 17, g * 17, b * 17];
}
export const black = Colour(0x000), titleGreen = Colour(0x910), boxOutline = Colour(0x235), boxInside = Colour(0xfc9);
export const ringOuter = Colour(0xcfa), plate = Colour(0xcfd), workArea = Colour(0xeee);
export const raisedFace = Colour(0xccc), pressedFace = Colour(0xaaa), well = Colour(0x666), highlight = Colour(0x088);
// The background colours of the delivered blocks 1 to 9 (NUM1TO9.PAT), left of their digits.
export const digitColours = [0xcfd, 0x910, 0xfc9, 0x235, 0xcfa, 0x088, 0xeee, 0x850, 0x264].map(Colour);

export const creditsFacts = [[20, 380, workArea], [88, 200, pressedFace], [98, 200, pressedFace], [269, 204, ringOuter]];
// The box of two choices at row 10, column 30 (the game-over box, the STOP dialog), both buttons up.
export const twoChoiceBoxFacts = [[216, 200, boxOutline], [220, 150, titleGreen], [218, 236, boxInside],
                                  [250, 174, raisedFace], [250, 206, raisedFace]];
// The keyboard highlight around the box's first or second button (1 or 2), and the box without it.
export const TwoChoiceHighlight = (button) => [[225, 138 + 32 * button, highlight]];
export const TwoChoicePlain = (button) => [[225, 138 + 32 * button, black]];
// The menu with its four buttons up.
export const menuFacts = [[5, 5, titleGreen], [208, 200, boxOutline], [212, 100, titleGreen], [210, 250, boxInside],
                          [221, 125, raisedFace], [221, 157, raisedFace], [221, 189, raisedFace], [221, 221, raisedFace]];
// The keyboard highlight around the menu's first button, and the menu without it.
export const menuHighlightFacts = [...menuFacts, [217, 122, highlight]];
export const menuPlainFacts = [...menuFacts, [217, 122, black]];
// The rules screen with its button "きめたよ" up.
export const rulesFacts = [[85, 55, raisedFace], [190, 62, plate], [440, 350, raisedFace]];
// Inside the rules screen's buttons "１から５まで" and "１から９まで", clear of their text.
export const digitButtonFaces = [[310, 130], [430, 130]];
// The rules screen with blocks of 1 to 5 (face 0) or 1 to 9 (face 1) chosen.
export const ChosenFacts = (face) => [[...digitButtonFaces[face], pressedFace], [...digitButtonFaces[1 - face], raisedFace],
                                      ...rulesFacts];
export const wellFacts = [[127, 63, black], [320, 288, black]];

export function Same(a, b) { return a[0] === b[0] && a[1] === b[1] && a[2] === b[2]; }

// Screen pixels read back from the canvas, as [r, g, b].
export async function Pixels(page, points) {
  return page.evaluate((points) => {
    const context = document.getElementById('screen').getContext('2d');
    return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, points);
}

// What the pixels of the facts [x, y, colour] show now, and whether every fact holds. A page
// that is being loaded anew holds none of them yet.
async function LookAt(page, facts) {
  const seen = await Pixels(page, facts.map(([x, y]) => [x, y])).catch((error) => [String(error).split('\n')[0]]);
  return { seen, hold: facts.every(([, , colour], i) => Array.isArray(seen[i]) && Same(seen[i], colour)) };
}
export async function PixelsHold(page, facts) { return (await LookAt(page, facts)).hold; }

// Waits until every [x, y, colour] holds; false after the time is up.
export async function WaitForPixels(page, facts, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const { seen, hold } = await LookAt(page, facts);
    if (hold) return true;
    if (Date.now() > end) {
      console.log(`     seen ${JSON.stringify(seen)} at ${JSON.stringify(facts.map(([x, y]) => [x, y]))}`);
      return false;
    }
    await page.waitForTimeout(50);
  }
}

// A short print (a hash) of the screen's pixels in [x, y, width, height]: what a press changed, or did not.
export async function AreaPrint(page, [x, y, w, h]) {
  return page.evaluate(([x, y, w, h]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619);
    return hash >>> 0;
  }, [x, y, w, h]).catch(() => null);
}

// Polls probe() until test(value) holds or the time is up; the last value either way.
export async function WaitFor(page, probe, test, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (test(value)) return value;
    if (Date.now() > end) return value;
    await page.waitForTimeout(30);
  }
}

// The well, columns 1-6 by rows 0-6: each cell's digit (1-9), 0 for an empty cell, -1 for a
// colour that is neither. A cell is empty when all its pixels have the well's colour; else the
// block's background, 4 pixels in from its left edge at half its height, tells its digit.
export async function WellDigits(page) {
  return page.evaluate(([well, digitColours]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(128, 64, 192, 224).data;
    const same = (i, colour) => data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2];
    const columns = [];
    for (let column = 1; column <= 6; ++column) {
      const cells = [];
      for (let row = 0; row < 7; ++row) {
        let empty = true;
        for (let y = row * 32; y < row * 32 + 32 && empty; ++y) {
          for (let x = (column - 1) * 32; x < column * 32; ++x) {
            if (!same((y * 192 + x) * 4, well)) { empty = false; break; }
          }
        }
        const background = ((row * 32 + 16) * 192 + (column - 1) * 32 + 4) * 4;
        cells.push(empty ? 0 : digitColours.findIndex((colour) => same(background, colour)) + 1 || -1);
      }
      columns.push(cells);
    }
    return columns;
  }, [well, digitColours]);
}

// Which cells of the well hold a block, as [column, row].
export async function WellCells(page) {
  const columns = await WellDigits(page);
  return columns.flatMap((cells, i) => cells.flatMap((digit, row) => (digit !== 0 ? [[i + 1, row]] : [])));
}

// The falling block in a well of digits: the one block above a gap over its column's stack (or
// above an empty column), as {column, row, digit}; null when there is none or more than one.
export function FallingIn(columns) {
  const found = [];
  columns.forEach((cells, i) => {
    let top = 7;
    while (top > 0 && cells[top - 1] !== 0) --top;  // the stack: rows top..6
    for (let row = 0; row < top - 1; ++row) if (cells[row] !== 0) found.push({column: i + 1, row, digit: cells[row]});
  });
  return found.length === 1 ? found[0] : null;
}

export async function FallingBlock(page) { return FallingIn(await WellDigits(page)); }

// The step (+1 or -1) to the neighbouring column whose stack is lower, so that a block moved
// there keeps falling instead of landing at once on a tall stack.
export async function StepToLowerNeighbour(page, column) {
  const columns = await WellDigits(page);
  const top = (c) => {
    if (c < 1 || c > 6) return -1;
    let row = 7;
    while (row > 0 && columns[c - 1][row - 1] !== 0) --row;
    return row;
  };
  return top(column + 1) >= top(column - 1) ? 1 : -1;
}
