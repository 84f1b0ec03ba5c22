// The 16x16 glyphs of the few two-byte CP932 characters no JIS X 0208 font has, drawn from small
// strokes: a Roman numeral is its letters between a bar above and a bar below, as 16-dot fonts
// draw them; the signs are drawn whole.
#include "drawn_glyphs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drawn_glyphs {

namespace {

using Art = std::vector<std::string>;  // rows of '#' (ink) and '.'

class Cell {
 public:
  void Put(int x, int y) {
    if (x >= 0 && x < 16 && y >= 0 && y < 16)
      bits[2 * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] |=
          static_cast<uint8_t>(0x80 >> (x % 8));
  }
  void Draw(const Art& art, int x, int y) {
    for (std::size_t row = 0; row < art.size(); ++row) {
      for (std::size_t col = 0; col < art[row].size(); ++col) {
        if (art[row][col] == '#') Put(x + static_cast<int>(col), y + static_cast<int>(row));
      }
    }
  }
  void Bar(int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) Put(x, y);
  }
  font_files::Bitmap bits = font_files::Bitmap(32, 0);
};

int Width(const Art& art) { return static_cast<int>(art[0].size()); }

// The letters of Roman numerals, upper case ten rows high and lower case six.
const Art upperI = {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#"};
const Art upperV = {"#...#", "#...#", "#...#", ".#.#.", ".#.#.",
                    ".#.#.", ".#.#.", "..#..", "..#..", "..#.."};
const Art upperX = {"#...#", "#...#", ".#.#.", ".#.#.", "..#..",
                    "..#..", ".#.#.", ".#.#.", "#...#", "#...#"};
const Art lowerI = {"#", "#", "#", "#", "#", "#"};
const Art lowerV = {"#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."};
const Art lowerX = {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"};

// A numeral's letters side by side, a column apart, centred between bars at least 9 wide; the
// letters stand between rows top and top + height + 1, lower-case i with its dot above the bar.
font_files::Bitmap Numeral(const std::string& letters, bool upper) {
  const int top = upper ? 2 : 6, height = upper ? 10 : 6;
  std::vector<const Art*> arts;
  int width = -1;
  for (char letter : letters) {
    const Art* art = letter == 'i'   ? (upper ? &upperI : &lowerI)
                     : letter == 'v' ? (upper ? &upperV : &lowerV)
                                     : (upper ? &upperX : &lowerX);
    arts.push_back(art);
    width += Width(*art) + 1;
  }
  const int barWidth = std::max(width + 4, 9);
  const int barLeft = (16 - barWidth) / 2;
  Cell cell;
  cell.Bar(barLeft, barLeft + barWidth - 1, top);
  cell.Bar(barLeft, barLeft + barWidth - 1, top + height + 1);
  int x = barLeft + (barWidth - width) / 2;
  for (std::size_t i = 0; i < arts.size(); ++i) {
    cell.Draw(*arts[i], x, top + 1);
    if (!upper && letters[i] == 'i') cell.Put(x, top - 2);
    x += Width(*arts[i]) + 1;
  }
  return cell.bits;
}

font_files::Bitmap Whole(const Art& art, int x = 0) {
  Cell cell;
  cell.Draw(art, x, 0);
  return cell.bits;
}

const Art numero = {"................", "................", "#....#..........", "##...#..........",
                    "##...#..........", "#.#..#...###....", "#.#..#..#...#...", "#..#.#..#...#...",
                    "#..#.#..#...#...", "#...##..#...#...", "#...##...###....", "#....#..........",
                    "#....#..#####...", "................", "................", "................"};
const Art telephone = {
    "................", "................", "................", "................",
    "#####.####.#....", "..#...#....#....", "..#...#....#....", "..#...###..#....",
    "..#...#....#....", "..#...#....#....", "..#...####.####.", "................",
    "................", "................", "................", "................"};
const Art contourIntegral = {
    ".......###......", "......#..#......", "......#.........", "......#.........",
    "......##........", "....#######.....", "...#...##..#....", "...#...##..#....",
    "...#...##..#....", "....#######.....", "........##......", "........##......",
    ".........#......", ".........#......", "......#..#......", "......###......."};
const Art summation = {
    "................", "..############..", "..#.........#...", "...#............",
    "....#...........", ".....#..........", "......#.........", ".......#........",
    "......#.........", ".....#..........", "....#...........", "...#............",
    "..#.........#...", "..############..", "................", "................"};
const Art rightAngle = {
    "................", "................", "...#............", "...#............",
    "...#............", "...#............", "...#............", "...#............",
    "...#............", "...#............", "...#............", "...#............",
    "...#............", "...###########..", "................", "................"};
const Art rightTriangle = {
    "................", "................", ".............#..", "............##..",
    "...........#.#..", "..........#..#..", ".........#...#..", "........#....#..",
    ".......#.....#..", "......#......#..", ".....#.......#..", "....#........#..",
    "...#.........#..", "..############..", "................", "................"};

}  // namespace

std::map<char32_t, font_files::Bitmap> Glyphs() {
  const char* numerals[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};
  std::map<char32_t, font_files::Bitmap> glyphs;
  for (char32_t i = 0; i < 10; ++i) {
    glyphs[U'\u2160' + i] = Numeral(numerals[i], true);
    glyphs[U'\u2170' + i] = Numeral(numerals[i], false);
  }
  glyphs[U'\u2116'] = Whole(numero, 1);
  glyphs[U'\u2121'] = Whole(telephone);
  glyphs[U'\u222E'] = Whole(contourIntegral);
  glyphs[U'\u2211'] = Whole(summation);
  glyphs[U'\u221F'] = Whole(rightAngle);
  glyphs[U'\u22BF'] = Whole(rightTriangle);
  return glyphs;
}

}  // namespace drawn_glyphs
