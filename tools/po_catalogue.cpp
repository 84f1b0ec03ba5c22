// Reading a .po file (msgid, msgstr, comments, the fuzzy flag, continued strings) into checked
// translations, and the Japanese literals of C++ sources.
#include "tools/po_catalogue.h"

#include <algorithm>
#include <optional>
#include <set>

#include "device/cp932.h"

namespace po {
namespace {

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
    line.remove_suffix(1);
  return line;
}

// The contents of a quoted string with its escapes undone; none when it is not one.
std::optional<std::string> Unquoted(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      if (i + 2 >= quoted.size()) return std::nullopt;
      switch (quoted[++i]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: return std::nullopt;
      }
    }
    out.push_back(c);
  }
  return out;
}

struct Entry {
  std::string msgid, msgstr;
  int line = 0;
  bool fuzzy = false, broken = false, hasMsgstr = false;
  std::string brokenWhy;
};

class Reader {
 public:
  Reader(const std::string& fileName, Repertoire& repertoire, const std::set<std::string>* kept,
         Catalogue& out)
      : fileName(fileName), repertoire(repertoire), kept(kept), out(out) {}

  void Line(std::string_view raw, int number) {
    const std::string_view line = Trimmed(raw);
    if (line.empty()) return Finish();
    if (line.starts_with("#")) {
      if (entry.line != 0) Finish();
      if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos)
        pendingFuzzy = true;
      return;
    }
    if (line.starts_with("msgid ")) {
      Finish();
      entry.line = number;
      entry.fuzzy = pendingFuzzy;
      pendingFuzzy = false;
      field = &entry.msgid;
      return Append(line.substr(6), number);
    }
    if (line.starts_with("msgstr ") && entry.line != 0 && !entry.hasMsgstr) {
      entry.hasMsgstr = true;
      field = &entry.msgstr;
      return Append(line.substr(7), number);
    }
    if (line.starts_with("\"") && field != nullptr) return Append(line, number);
    Break(number, "not understood: " + std::string(line));
  }

  void Finish() {
    if (entry.line != 0) Judge();
    entry = {};
    field = nullptr;
  }

 private:
  const std::string& fileName;
  Repertoire& repertoire;
  const std::set<std::string>* kept;
  Catalogue& out;
  Entry entry;
  std::string* field = nullptr;
  bool pendingFuzzy = false;
  std::set<std::string> seen;

  void Append(std::string_view quoted, int number) {
    if (auto text = Unquoted(Trimmed(quoted)))
      *field += *text;
    else
      Break(number, "a string that is not well quoted");
  }

  void Break(int number, const std::string& why) {
    if (entry.line == 0) {
      out.problems.push_back(fileName + ":" + std::to_string(number) + ": " + why);
      return;
    }
    if (!entry.broken) entry.brokenWhy = why + " (line " + std::to_string(number) + ")";
    entry.broken = true;
  }

  void Problem(const std::string& what) {
    out.problems.push_back(fileName + ":" + std::to_string(entry.line) + ": " + what + ": \"" +
                           entry.msgid + "\"");
  }

  void Judge() {
    if (entry.msgid.empty() && !entry.broken) {
      out.header = entry.msgstr;
      return;
    }
    // A text of the desktop entry or the metainfo (msgfmt's, keyed by the English text).
    if (!entry.broken && std::ranges::none_of(Utf8Characters(entry.msgid), IsJapaneseCharacter))
      return;
    out.msgids.push_back(entry.msgid);
    if (entry.broken) return Problem("broken entry, " + entry.brokenWhy);
    if (!entry.hasMsgstr) return Problem("no msgstr");
    if (!seen.insert(entry.msgid).second) return Problem("given twice");
    if (entry.fuzzy) return Problem("marked fuzzy, not yet a translation");
    if (entry.msgstr.empty()) return Problem("not translated");
    const Measure measure = repertoire.Cells(entry.msgstr);
    if (measure.unshown) return Problem("a character the game cannot show");
    const std::size_t width = cp932::FromUtf8(entry.msgid).size();
    if (std::size_t(measure.cells) > width)
      return Problem("too wide: " + std::to_string(measure.cells) + " cells for the " +
                     std::to_string(width) + " of");
    if (kept != nullptr && !kept->contains(entry.msgid)) return;
    std::optional<std::string> encoded = repertoire.Encode(entry.msgstr);
    if (!encoded) return Problem("more characters of its own than the codes for them");
    std::string text = std::move(*encoded);
    text.resize(width, ' ');
    out.translations.push_back({entry.msgid, text, entry.line});
  }
};

}  // namespace

std::vector<char32_t> Utf8Characters(std::string_view utf8) {
  std::vector<char32_t> characters;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto byte = static_cast<uint8_t>(utf8[pos++]);
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = byte < 0x80 || extra > 0;
    for (int i = 0; i < extra && valid; ++i) {
      if (pos >= utf8.size() || (static_cast<uint8_t>(utf8[pos]) & 0xC0) != 0x80)
        valid = false;
      else
        c = c << 6 | (static_cast<uint8_t>(utf8[pos++]) & 0x3F);
    }
    characters.push_back(valid ? c : 0xFFFD);
  }
  return characters;
}

bool IsJapaneseCharacter(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::string HeaderField(std::string_view header, std::string_view name) {
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(start, end - start);
    if (line.starts_with(name) && line.substr(name.size()).starts_with(":"))
      return std::string(Trimmed(line.substr(name.size() + 1)));
    start = end + 1;
  }
  return {};
}

Catalogue ReadPo(std::string_view text, const std::string& fileName, Repertoire& repertoire,
                 const std::set<std::string>* kept) {
  Catalogue out;
  repertoire.NewLanguage();
  Reader reader(fileName, repertoire, kept, out);
  int number = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    reader.Line(text.substr(start, end - start), ++number);
    start = end + 1;
  }
  reader.Finish();
  std::ranges::sort(out.translations, {}, &Translation::japanese);
  return out;
}

std::vector<SourceText> JapaneseTexts(std::string_view source) {
  std::vector<SourceText> texts;
  int line = 1;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
    } else if (source.substr(i, 2) == "//") {
      i = std::min(source.find('\n', i), source.size()) - 1;
    } else if (source.substr(i, 2) == "/*") {
      const std::size_t end = std::min(source.find("*/", i + 2), source.size());
      line += static_cast<int>(std::count(source.begin() + static_cast<std::ptrdiff_t>(i),
                                          source.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      i = end + 1;
    } else if (c == '"' || c == '\'') {
      std::string text;
      std::size_t j = i + 1;
      for (; j < source.size() && source[j] != c && source[j] != '\n'; ++j) {
        if (source[j] == '\\' && j + 1 < source.size()) ++j;
        text.push_back(source[j]);
      }
      if (c == '"' && std::ranges::any_of(Utf8Characters(text), IsJapaneseCharacter))
        texts.push_back({text, line});
      i = j;
    }
  }
  return texts;
}

}  // namespace po
