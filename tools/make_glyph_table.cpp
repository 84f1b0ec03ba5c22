// Host tool: builds the CP932 glyph-and-conversion table from unifont hex files, a 16-dot JIS
// font and iconv.
//
// usage: make_glyph_table <unifont_jp.hex> <unifont.hex> <jis16.pcf[.gz]> <output.cpp>
// Glyphs come from the first file (the Japanese glyph variant), missing ones from the second. A
// two-byte character unifont has only 8 pixels wide takes its glyph from the JIS font, as the
// machine drew every two-byte character 16 dots wide.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Relative: the tool is built before the library, without the project's include path.
#include "../device/cp932.h"
#include "drawn_glyphs.h"
#include "font_files.h"
#include "iconv_conversion.h"

namespace {

using font_files::Bitmap;

constexpr uint16_t noGlyphIndex = 0xFFFF;  // device/glyph_table.h's noGlyph
constexpr std::size_t glyphRows = 16;

std::optional<char32_t> UnicodeOf(IconvConversion& toUtf32, uint16_t code) {
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  auto utf32 = toUtf32.Convert(bytes);
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  auto* b = reinterpret_cast<const uint8_t*>(utf32->data());
  return static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
}

std::optional<uint16_t> Cp932Of(IconvConversion& fromUtf32, char32_t ch) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((ch >> (8 * i)) & 0xFF);
  auto cp = fromUtf32.Convert(bytes);
  if (!cp || cp->empty() || cp->size() > 2) return std::nullopt;
  auto* b = reinterpret_cast<const uint8_t*>(cp->data());
  return static_cast<uint16_t>(cp->size() == 1 ? b[0] : (b[0] << 8 | b[1]));
}

// The fonts a two-byte code's glyph is taken from, in order.
struct WideFonts {
  std::map<char32_t, Bitmap> unifont;
  std::map<uint16_t, Bitmap> jis;
  std::map<char32_t, Bitmap> drawn;
};

// The 16x16 glyph of a two-byte code: unifont's where it is 16 wide, else the JIS font's (at the
// code's own place or at the place of the code iconv prefers for the same character), else the
// one drawn here; empty when none has it 16 wide.
Bitmap WideGlyph(const WideFonts& fonts, uint16_t code, std::optional<uint16_t> preferred,
                 char32_t unicode) {
  const auto it = fonts.unifont.find(unicode);
  if (it != fonts.unifont.end() && it->second.size() == 32) return it->second;
  for (auto place : {code, preferred.value_or(code)}) {
    const auto jis = fonts.jis.find(font_files::JisOfCp932(place));
    if (jis != fonts.jis.end()) return jis->second;
  }
  const auto drawn = fonts.drawn.find(unicode);
  if (drawn != fonts.drawn.end()) return drawn->second;
  return {};
}

void WriteBytes(std::ostream& out, const Bitmap& bytes) {
  char buffer[8];
  for (uint8_t b : bytes) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", b);
    out << buffer;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr
        << "usage: make_glyph_table <unifont_jp.hex> <unifont.hex> <jis16.pcf[.gz]> <output.cpp>\n";
    return 2;
  }
  WideFonts fonts;
  for (const char* path : {argv[1], argv[2]}) {
    if (!font_files::ReadHexFont(path, fonts.unifont)) {
      std::cerr << "make_glyph_table: cannot read " << path << "\n";
      return 1;
    }
  }
  std::string error;
  fonts.jis = font_files::ReadJisPcfFont(argv[3], error);
  if (fonts.jis.empty()) {
    std::cerr << "make_glyph_table: "
              << (error.empty() ? std::string(argv[3]) + " has no glyphs" : error) << "\n";
    return 1;
  }
  fonts.drawn = drawn_glyphs::Glyphs();
  const std::map<char32_t, Bitmap>& font = fonts.unifont;
  IconvConversion toUtf32("UTF-32LE", "CP932");
  IconvConversion fromUtf32("CP932", "UTF-32LE");
  if (!toUtf32.Opened() || !fromUtf32.Opened()) {
    std::cerr << "make_glyph_table: iconv has no CP932\n";
    return 1;
  }

  struct Entry {
    uint16_t code;
    char32_t unicode;
    Bitmap glyph;  // empty when the font lacks it
  };
  std::vector<Entry> narrow, wide;
  for (int byte = 0; byte < 0x100; ++byte) {
    if (!cp932::IsSingleByteCharacter(static_cast<uint8_t>(byte))) continue;
    auto unicode = UnicodeOf(toUtf32, static_cast<uint16_t>(byte));
    if (!unicode) continue;
    auto it = font.find(*unicode);
    Bitmap glyph = (it != font.end() && it->second.size() == 16) ? it->second : Bitmap{};
    narrow.push_back({static_cast<uint16_t>(byte), *unicode, glyph});
  }
  for (int lead = 0; lead < 0x100; ++lead) {
    if (!cp932::IsLeadByte(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      if (!cp932::IsTrailByte(static_cast<uint8_t>(trail))) continue;
      auto code = static_cast<uint16_t>(lead << 8 | trail);
      auto unicode = UnicodeOf(toUtf32, code);
      if (!unicode) continue;
      Bitmap glyph = WideGlyph(fonts, code, Cp932Of(fromUtf32, *unicode), *unicode);
      if (glyph.empty() && font.count(*unicode) != 0) {
        std::cerr << "make_glyph_table: no 16-dot glyph for CP932 " << std::hex << code
                  << "; draw one in tools/drawn_glyphs.cpp\n";
        return 1;
      }
      wide.push_back({code, *unicode, std::move(glyph)});
    }
  }
  // The codes that are not the one iconv converts their character to.
  std::vector<uint16_t> notPreferred;
  for (const auto* entries : {&narrow, &wide}) {
    for (const Entry& e : *entries) {
      auto preferred = Cp932Of(fromUtf32, e.unicode);
      if (!preferred || *preferred != e.code) notPreferred.push_back(e.code);
    }
  }
  std::sort(notPreferred.begin(), notPreferred.end());
  // The characters no code decodes to that iconv still converts to one (¥ to 5C, 〜 to 8160).
  // CP932's characters all lie in the Basic Multilingual Plane.
  std::set<char32_t> decoded;
  for (const auto* entries : {&narrow, &wide})
    for (const Entry& e : *entries) decoded.insert(e.unicode);
  std::vector<uint32_t> oneWay;
  for (char32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
    if ((ch >= 0xD800 && ch <= 0xDFFF) || decoded.count(ch) != 0) continue;
    if (const auto code = Cp932Of(fromUtf32, ch)) oneWay.push_back(uint32_t{ch} << 16 | *code);
  }

  for (const auto* entries : {&narrow, &wide}) {
    if (entries->size() >= 0xFFFF) {
      std::cerr << "make_glyph_table: more codes than 16-bit entry and glyph indices hold\n";
      return 1;
    }
    for (const Entry& e : *entries) {
      if (e.unicode > 0xFFFF) {
        std::cerr << "make_glyph_table: CP932 " << std::hex << e.code
                  << " is a character beyond 16 bits\n";
        return 1;
      }
    }
  }

  // Data only, in the layout device/glyph_table.h declares; device/glyphs.cpp looks codes up.
  // Consecutive codes share a run, and a glyph several codes have is written once.
  std::ofstream out(argv[4]);
  out << "// Generated by tools/make_glyph_table from unifont, a 16-dot JIS font and iconv's CP932; do not edit.\n"
      << "#include \"device/glyph_table.h\"\n\nnamespace glyphs::table {\n\n";
  auto writeTable = [&](const std::string& name, const std::vector<Entry>& entries) {
    out << "namespace {\n\nconst CodeRun " << name << "Runs[] = {\n";
    std::size_t runs = 0;
    for (std::size_t first = 0; first < entries.size();) {
      std::size_t end = first + 1;
      while (end < entries.size() && entries[end].code == entries[end - 1].code + 1) ++end;
      out << "    {0x" << std::hex << entries[first].code << std::dec << ", " << end - first << ", "
          << first << "},\n";
      ++runs;
      first = end;
    }
    out << "};\n\nconst uint16_t " << name << "Unicodes[] = {";
    for (std::size_t i = 0; i < entries.size(); ++i)
      out << (i % 12 == 0 ? "\n   " : "") << " 0x" << std::hex
          << static_cast<uint32_t>(entries[i].unicode) << std::dec << ",";
    out << "\n};\n\n";
    // Glyphs in the order their first entries come; the entries that take no new one, in runs.
    std::map<Bitmap, uint16_t> glyphIndex;
    std::vector<const Bitmap*> glyphs;
    struct Other {
      std::size_t firstEntry, count;
      uint16_t glyph;
    };
    std::vector<Other> others;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      uint16_t glyph = noGlyphIndex;
      if (!entries[i].glyph.empty()) {
        const auto [it, added] =
            glyphIndex.try_emplace(entries[i].glyph, static_cast<uint16_t>(glyphs.size()));
        if (added) {
          glyphs.push_back(&entries[i].glyph);
          continue;
        }
        glyph = it->second;
      }
      if (glyph == noGlyphIndex && !others.empty() && others.back().glyph == noGlyphIndex &&
          others.back().firstEntry + others.back().count == i) {
        ++others.back().count;
      } else {
        others.push_back({i, 1, glyph});
      }
    }
    if (!others.empty()) {
      out << "const OtherGlyph " << name << "OtherGlyphs[] = {\n";
      for (const Other& o : others)
        out << "    {" << o.firstEntry << ", " << o.count << ", "
            << (o.glyph == noGlyphIndex ? std::string("noGlyph") : std::to_string(o.glyph))
            << "},\n";
      out << "};\n\n";
    }
    // Each byte column of the rows apart: a glyph's 16 left bytes, then (wide glyphs) its right
    // ones, in a plane of all the glyphs each. Columns compress far better than interleaved rows.
    out << "const uint8_t " << name << "Glyphs[] =\n";
    const std::size_t rowBytes = glyphs.empty() ? 1 : glyphs.front()->size() / glyphRows;
    for (std::size_t column = 0; column < rowBytes; ++column) {
      for (const Bitmap* glyph : glyphs) {
        Bitmap bytes(glyphRows);
        for (std::size_t row = 0; row < glyphRows; ++row)
          bytes[row] = (*glyph)[row * rowBytes + column];
        out << "    \"";
        WriteBytes(out, bytes);
        out << "\"\n";
      }
    }
    out << "    \"\";\n\n}  // namespace\n\n";
    out << "const Table " << name << " = {" << name << "Runs, " << runs << ", " << name
        << "Unicodes, " << (others.empty() ? "nullptr" : name + "OtherGlyphs") << ", "
        << others.size() << ", " << name << "Glyphs, " << glyphs.size() << "};\n\n";
  };
  writeTable("narrow", narrow);
  writeTable("wide", wide);
  out << "const uint16_t notPreferred[] = {";
  for (std::size_t i = 0; i < notPreferred.size(); ++i)
    out << (i % 12 == 0 ? "\n   " : "") << " 0x" << std::hex << notPreferred[i] << std::dec << ",";
  out << "\n};\nconst std::size_t notPreferredCount = " << notPreferred.size() << ";\n\n";
  out << "const uint32_t oneWay[] = {";
  for (std::size_t i = 0; i < oneWay.size(); ++i)
    out << (i % 8 == 0 ? "\n   " : "") << " 0x" << std::hex << oneWay[i] << std::dec << ",";
  out << "\n};\nconst std::size_t oneWayCount = " << oneWay.size()
      << ";\n\n}  // namespace glyphs::table\n";
  return out ? 0 : 1;
}
