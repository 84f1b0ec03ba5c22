// The rōmaji table and the state machine that turns typed letters into kana.
#include "game/romaji.h"

#include <map>

#include "device/cp932.h"

namespace {

// A consonant (or none) with the kana it makes before a, i, u, e, o; "" where it makes none.
struct VowelRow {
  const char* consonant;
  const char* kana[5];
};

constexpr VowelRow vowelRows[] = {
    {"", {"あ", "い", "う", "え", "お"}},
    {"k", {"か", "き", "く", "け", "こ"}},
    {"s", {"さ", "し", "す", "せ", "そ"}},
    {"t", {"た", "ち", "つ", "て", "と"}},
    {"n", {"な", "に", "ぬ", "ね", "の"}},
    {"h", {"は", "ひ", "ふ", "へ", "ほ"}},
    {"m", {"ま", "み", "む", "め", "も"}},
    {"y", {"や", "", "ゆ", "いぇ", "よ"}},
    {"r", {"ら", "り", "る", "れ", "ろ"}},
    {"w", {"わ", "うぃ", "う", "うぇ", "を"}},
    {"g", {"が", "ぎ", "ぐ", "げ", "ご"}},
    {"z", {"ざ", "じ", "ず", "ぜ", "ぞ"}},
    {"d", {"だ", "ぢ", "づ", "で", "ど"}},
    {"b", {"ば", "び", "ぶ", "べ", "ぼ"}},
    {"p", {"ぱ", "ぴ", "ぷ", "ぺ", "ぽ"}},
    {"c", {"か", "し", "く", "せ", "こ"}},
    {"f", {"ふぁ", "ふぃ", "ふ", "ふぇ", "ふぉ"}},
    {"j", {"じゃ", "じ", "じゅ", "じぇ", "じょ"}},
    {"sh", {"しゃ", "し", "しゅ", "しぇ", "しょ"}},
    {"ch", {"ちゃ", "ち", "ちゅ", "ちぇ", "ちょ"}},
    {"ts", {"", "", "つ", "", ""}},
    {"x", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
    {"l", {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ"}},
};

// The consonants whose -ya, -yu, -yo are this i-kana with a small ゃ, ゅ, ょ.
struct YoonRow {
  const char* spelling;
  const char* iKana;
};

constexpr YoonRow yoonRows[] = {
    {"ky", "き"}, {"sy", "し"}, {"ty", "ち"}, {"cy", "ち"}, {"ny", "に"},
    {"hy", "ひ"}, {"my", "み"}, {"ry", "り"}, {"gy", "ぎ"}, {"zy", "じ"},
    {"jy", "じ"}, {"dy", "ぢ"}, {"by", "び"}, {"py", "ぴ"},
};

struct Spelling {
  const char* romaji;
  const char* kana;
};

constexpr Spelling otherSpellings[] = {
    {"xya", "ゃ"}, {"xyu", "ゅ"}, {"xyo", "ょ"}, {"lya", "ゃ"},  {"lyu", "ゅ"},
    {"lyo", "ょ"}, {"xtu", "っ"}, {"ltu", "っ"}, {"xtsu", "っ"}, {"ltsu", "っ"},
    {"xwa", "ゎ"}, {"lwa", "ゎ"}, {"n'", "ん"},  {"-", "ー"},
};

constexpr char vowels[] = "aiueo";

// Every spelling and its kana in CP932, made once.
const std::map<std::string, std::string>& Spellings() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> spellings;
    for (const VowelRow& row : vowelRows)
      for (int v = 0; v < 5; ++v)
        if (*row.kana[v] != '\0')
          spellings[row.consonant + std::string(1, vowels[v])] = Sjis(row.kana[v]);
    const char* const small[] = {"ゃ", "ゅ", "ょ"};
    for (const YoonRow& row : yoonRows)
      for (int v = 0; v < 3; ++v)
        spellings[row.spelling + std::string(1, "auo"[v])] = Sjis(row.iKana) + Sjis(small[v]);
    for (const Spelling& spelling : otherSpellings)
      spellings[spelling.romaji] = Sjis(spelling.kana);
    return spellings;
  }();
  return table;
}

bool BeginsSomeSpelling(const std::string& letters) {
  auto next = Spellings().lower_bound(letters);
  return next != Spellings().end() && next->first.starts_with(letters);
}

bool IsVowel(char letter) {
  return std::string_view(vowels).find(letter) != std::string_view::npos;
}

const std::string& SyllabicN() {
  static const std::string n = Sjis("ん");
  return n;
}

const std::string& SmallTsu() {
  static const std::string tsu = Sjis("っ");
  return tsu;
}

}  // namespace

bool IsRomajiCharacter(char typed) {
  return (typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z') || typed == '-' ||
         typed == '\'';
}

std::string TypeRomaji(RomajiInput& input, char typed) {
  if (!IsRomajiCharacter(typed)) return {};
  const char letter = typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed;
  if (input.nMayStartNext) {
    input.nMayStartNext = false;
    if (IsVowel(letter) || letter == 'y')
      input.pending = "n";  // "anna" is あんな, "onnyo" おんにょ
  }
  std::string kana;
  // At most twice round: a letter that ends a pending spelling is then taken on its own.
  for (;;) {
    const std::string letters = input.pending + letter;
    if (letters == "nn") {
      input.pending.clear();
      input.nMayStartNext = true;
      return kana + SyllabicN();
    }
    if (auto found = Spellings().find(letters); found != Spellings().end()) {
      input.pending.clear();
      return kana + found->second;
    }
    if (BeginsSomeSpelling(letters)) {
      input.pending = letters;
      return kana;
    }
    if (input.pending.empty()) return kana;  // no kana begins with this letter
    if (input.pending == "n") {
      kana += SyllabicN();  // n before a consonant
    } else if (input.pending.size() == 1 &&
               (input.pending[0] == letter || (input.pending == "t" && letter == 'c'))) {
      input.pending =
          letter;  // a doubled consonant ("kka", "tcha"): っ, and the letter begins the next kana
      return kana + SmallTsu();
    }
    input.pending.clear();
  }
}

std::string FinishRomaji(RomajiInput& input) {
  const bool pendingN = input.pending == "n";
  input = {};
  return pendingN ? SyllabicN() : std::string();
}

bool DropPendingLetter(RomajiInput& input) {
  input.nMayStartNext = false;
  if (input.pending.empty()) return false;
  input.pending.pop_back();
  return true;
}
