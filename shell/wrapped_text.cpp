// Breaking a text for the terminal into lines: at blanks, and between full-width characters in the
// languages written without blanks between words.
#include "shell/wrapped_text.h"

#include <string_view>

#include "device/cp932.h"

namespace {

// What no line starts with, and what no line ends with.
constexpr std::string_view closingMarks = "、。，．：；？！）」』ー・.,:;!?)";
constexpr std::string_view openingMarks = "（「『(";

bool IsAmong(const std::string& sjisMarks, std::string_view character) {
  for (std::size_t pos = 0; pos < sjisMarks.size();) {
    const cp932::Unit unit = cp932::DecodeAt(sjisMarks, pos);
    if (sjisMarks.substr(pos, unit.length) == character) return true;
    pos += unit.length;
  }
  return false;
}

// A stretch of the text that no break goes into: a run of blanks, a word of single-byte
// characters, or a full-width character, with its closing marks and the opening marks before it.
struct Piece {
  std::string bytes;
  bool blank = false, startsSingle = false, endsSingle = false;
};

void AddPieces(std::string_view text, LineBreaks breaks, std::vector<Piece>& pieces) {
  static const std::string closing = Sjis(closingMarks), opening = Sjis(openingMarks);
  bool joinNext = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const cp932::Unit unit = cp932::DecodeAt(text, pos);
    const std::string_view character = text.substr(pos, unit.length);
    pos += unit.length;
    const bool blank = character == " ", single = unit.length == 1;
    const bool first = pos == unit.length;
    const bool sameWord = !first && !blank && !pieces.back().blank &&
                          (breaks == LineBreaks::atBlanks || IsAmong(closing, character) ||
                           (single && pieces.back().endsSingle));
    const bool sameBlanks = !first && blank && pieces.back().blank;
    if (first || !(joinNext || sameWord || sameBlanks))
      pieces.push_back({.bytes = "", .blank = blank, .startsSingle = single});
    pieces.back().bytes += character;
    pieces.back().endsSingle = single;
    joinNext = !blank && IsAmong(opening, character);
  }
}

}  // namespace

std::vector<std::string> WrappedLines(const std::vector<std::string>& sentences, int width,
                                      LineBreaks breaks) {
  std::vector<Piece> pieces;
  for (std::string_view sentence : sentences) {
    sentence = sentence.substr(0, sentence.find_last_not_of(' ') + 1);
    const bool singlesMeet = !pieces.empty() && pieces.back().endsSingle && !sentence.empty() &&
                             cp932::DecodeAt(sentence, 0).length == 1;
    if (singlesMeet || (breaks == LineBreaks::atBlanks && !pieces.empty() && !sentence.empty()))
      pieces.push_back({.bytes = " ", .blank = true});
    AddPieces(sentence, breaks, pieces);
  }
  std::vector<std::string> lines(1);
  std::string blanks;  // between the line so far and the next piece; dropped at a break
  for (const Piece& piece : pieces) {
    if (piece.blank) {
      blanks = piece.bytes;
      continue;
    }
    if (!lines.back().empty() &&
        int(lines.back().size() + blanks.size() + piece.bytes.size()) > width) {
      lines.emplace_back();
      blanks.clear();
    }
    lines.back() += (lines.back().empty() ? "" : blanks) + piece.bytes;
    blanks.clear();
  }
  return lines;
}
