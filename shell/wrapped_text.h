// Breaking a text for the terminal into lines no wider than a number of cells.
#pragma once

#include <string>
#include <vector>

// Where a language's lines may break: Japanese and Chinese also between any two full-width
// characters; the others (Korean among them, whose words are full-width) only at the blanks between
// words.
enum class LineBreaks { betweenCharacters, atBlanks };

// CP932 sentences (as Text() gives them; the blanks at their ends are dropped), each after the one
// before, in lines of at most `width` cells. Between two sentences comes a blank where both meet in
// single-byte characters, or always when lines break only at blanks. Lines break at blanks, which
// the break drops, and between full-width characters where the language allows, but never before
// a closing mark (、。）…) or after an opening one (（「…). A word wider than a line stands alone.
std::vector<std::string> WrappedLines(const std::vector<std::string>& sentences, int width,
                                      LineBreaks breaks = LineBreaks::betweenCharacters);
