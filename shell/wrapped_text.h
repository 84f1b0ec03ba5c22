// Breaking a text for the terminal into lines no wider than a number of cells.
#pragma once

#include <string>
#include <vector>

// CP932 sentences (as Text() gives them; the blanks at their ends are dropped), each after the one
// before, with a blank between them where both meet in single-byte characters, in lines of at most
// `width` cells. Lines break at blanks, which the break drops, and between full-width characters,
// but never before a closing mark (、。）…) or after an opening one (（「…). A word wider than a
// line stands alone on its own.
std::vector<std::string> WrappedLines(const std::vector<std::string>& sentences, int width);
