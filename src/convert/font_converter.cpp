#include "convert/font_converter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/bitmap_charset.h"
#include "convert/cp437_table.h"
#include "convert/file_io.h"
#include "convert/glyph_accents.h"
#include "convert/gzip_reader.h"
#include "convert/outline_fit.h"
#include "convert/psf_font.h"
#include "platform/cp437.h"
#include "platform/rom_font_table.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;
// A gzip'd font unpacked: more than the largest bitmap fonts, PCF ones of
// all Unicode included, need.
constexpr std::size_t kMaxUnpackedFontBytes = std::size_t{16} << 20;
// Shades, box drawing and blocks: drawn to fill and join whole cells, which
// an outline font's, drawn for its own cell, do not.
constexpr int kFirstCellGraphic = 0xB0;
constexpr int kLastCellGraphic = 0xDF;

struct FreeTypeDelete {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The letters and digits: the glyphs the show's texts need.
bool IsNeeded(int code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z');
}

// Glyphs found so far, and which codes they cover.
struct Filling {
  CellCharacters characters{};
  GlyphTable glyphs{};
  int found = 0;
  std::bitset<256> from_font;
  void Clear(int code) {
    std::fill_n(glyphs.begin() + 16 * code, 16, std::uint8_t{0});
  }
  GlyphCell Cell(int code) {
    ++found;
    from_font.set(code);
    Clear(code);
    return GlyphCell(glyphs.data() + 16 * code);
  }
  bool Blank(int code) const {
    return std::all_of(glyphs.begin() + 16 * code,
                       glyphs.begin() + 16 * code + 16,
                       [](std::uint8_t row) { return row == 0; });
  }
  // True when the font gave letters or digits and every one is blank, as a
  // damaged font's come out.
  bool NeededAllBlank() const {
    bool given = false;
    for (int code = 0; code < 256; ++code) {
      if (!IsNeeded(code) || !from_font[code]) continue;
      if (!Blank(code)) return false;
      given = true;
    }
    return given;
  }
};

[[noreturn]] void CannotDraw(const std::string& name, int code,
                             FT_Error error) {
  const char* why = FT_Error_String(error);
  throw ConvertError(kExitDataErr,
                     name + " is a damaged font: FreeType cannot draw its \"" +
                         std::string(1, static_cast<char>(code)) + "\" (" +
                         (why ? why : "error " + std::to_string(error)) + ")");
}

// --size, --weight or --squeeze given for a font drawn as it is.
void RefuseOutlineOptions(const std::string& name, const FontOptions& options) {
  const char* option = options.pixel_size > 0 ? "--size"
                       : options.weight       ? "--weight"
                       : options.squeeze      ? "--squeeze"
                                              : nullptr;
  if (option == nullptr) return;
  throw ConvertError(kExitUsage, std::string(option) +
                                     " is for outline fonts (TrueType, "
                                     "OpenType); " +
                                     name +
                                     " is a bitmap font, drawn at its own "
                                     "size and weight");
}

void FillFromPsf(const PsfFont& font, const std::string& name,
                 const FontOptions& options, Filling& filling) {
  RefuseOutlineOptions(name, options);
  if (font.width > 8 || font.height > 16) {
    throw ConvertError(kExitDataErr, name + " has " +
                                         std::to_string(font.width) + "x" +
                                         std::to_string(font.height) +
                                         " glyphs; the show's cell is 8x16");
  }
  const int top = (16 - font.height) / 2;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = filling.characters[code];
    if (cp == 0) continue;
    int glyph = code;
    if (!font.glyph_of.empty()) {
      auto it = font.glyph_of.find(cp);
      glyph = it == font.glyph_of.end() ? -1 : it->second;
    }
    if (glyph < 0 || glyph >= static_cast<int>(font.glyphs.size())) continue;
    GlyphCell cell = filling.Cell(code);
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x)
        if (font.Ink(glyph, x, y)) cell.Set(x, top + y);
  }
}

// The glyph's ink from one glyph slot; `origin_y` is the cell row of the
// baseline, and an outline glyph is centred in the cell's width.
// Only the part that falls into the cell is drawn; true when some of the
// glyph's ink fell outside it.
bool Draw(FT_GlyphSlot slot, int origin_y, bool centre, GlyphCell cell) {
  const FT_Bitmap& bitmap = slot->bitmap;
  if (!bitmap.buffer) return false;  // a glyph with no ink, however large
  const int width = static_cast<int>(bitmap.width);
  const int left = centre ? (8 - width) / 2 : slot->bitmap_left;
  const int top = origin_y - slot->bitmap_top;
  bool clipped = false;
  for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
    for (int x = 0; x < width; ++x) {
      if (!BitmapInk(bitmap, x, y)) continue;
      const bool inside =
          left + x >= 0 && left + x < 8 && top + y >= 0 && top + y < 16;
      if (inside) {
        cell.Set(left + x, top + y);
      } else {
        clipped = true;
      }
    }
  }
  return clipped;
}

// One warning for the glyphs that did not fit, naming each: the texts'
// first, then the others, each in the order of their code points.
void WarnOfClipped(const std::string& name, const std::set<char32_t>& clipped,
                   const std::u32string& used, Report& report) {
  if (clipped.empty()) return;
  const std::u32string measured = MeasuredCharacters(used);
  std::string named;
  std::string others;
  for (const char32_t c : clipped)
    (measured.find(c) != measured.npos ? named : others) += " " + Utf8Of(c);
  const std::string kept = used.empty() ? "letters or ASCII" : "in the texts";
  std::string line =
      name + ": " + std::to_string(clipped.size()) +
      (clipped.size() == 1 ? " glyph does not fit the 8x16 cell and is cut"
                           : " glyphs do not fit the 8x16 cell and are cut");
  if (named.empty()) {
    line += ", none of them " + kept + ":" + others;
  } else {
    line += ":" + named;
    if (!others.empty()) line += "; not " + kept + ":" + others;
  }
  report.warnings.push_back(line);
}

// A bitmap font: its strike nearest 16 rows from below, its baseline as
// its cell has it, the cell centred in 16 rows.
int SelectStrike(FT_Face face) {
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    const int h = face->available_sizes[i].height;
    const int b = face->available_sizes[best].height;
    if ((h <= 16 && (b > 16 || h > b)) || (b > 16 && h < b)) best = i;
  }
  FT_Select_Size(face, best);
  const int height = face->available_sizes[best].height;
  const int ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  return std::max(0, (16 - height) / 2) + ascent;
}

// Which code of a face's charmap each Unicode character has; empty for
// one that takes Unicode itself or, as a font of code page 437 would,
// the code page's bytes.
using CharsetMap = std::optional<std::map<char32_t, unsigned>>;

// How a face's glyphs go into the cells.
struct Drawing {
  int origin_y = 0;
  std::optional<OutlineDrawing> outline;
  bool unicode = false;
  CharsetMap charset;
};

// The face's code for a cell's character; 0 for one it has none for. A
// face of code page 437's bytes has no character beyond them.
FT_ULong FaceCode(const Drawing& drawing, char32_t cp, int code) {
  if (drawing.unicode) return cp;
  if (!drawing.charset)
    return cp == Cp437Glyph(code) ? static_cast<FT_ULong>(code) : 0;
  const auto it = drawing.charset->find(cp);
  return it == drawing.charset->end() ? 0 : it->second;
}

bool IsBdfOrPcf(FT_Face face) {
  const char* format = FT_Get_Font_Format(face);
  return format != nullptr &&
         (std::strcmp(format, "BDF") == 0 || std::strcmp(format, "PCF") == 0);
}

// Whether a charset is code page 437 itself ("IBM-CP437", "IBM437"): its
// codes are the cells as they are, the low ones pictures, not controls.
bool IsCodePage437(std::string registry, std::string encoding) {
  std::string both = registry + "-" + encoding;
  for (char& c : both) c = static_cast<char>(std::toupper(c));
  return both.ends_with("-CP437") || both.ends_with("-437") ||
         both.starts_with("CP437-") || both.starts_with("IBM437-");
}

// A BDF or PCF font's codes are its charset's, which FreeType maps to
// Unicode for ISO 10646 and ISO 8859-1 alone; code page 437 is taken as it
// is, any other charset is read through iconv, and a font that names none
// is refused.
CharsetMap BitmapCharset(FT_Face face, bool unicode, const std::string& name) {
  if (unicode || !IsBdfOrPcf(face)) return std::nullopt;
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 ||
      encoding == nullptr || registry == nullptr)
    throw ConvertError(kExitDataErr, name +
                                         " names no encoding (its "
                                         "CHARSET_REGISTRY and "
                                         "CHARSET_ENCODING)");
  if (IsCodePage437(registry, encoding)) return std::nullopt;
  return CharsetCodes(registry, encoding, name);
}

FT_Error LoadGlyph(FT_Face face, FT_UInt index, const Drawing& drawing) {
  if (drawing.outline) return RenderOutline(face, index, *drawing.outline);
  return Checked(FT_Load_Glyph(face, index, FT_LOAD_RENDER));
}

// Draws each glyph of the code page the face has; the characters of the
// glyphs cut. A letter or digit that FreeType cannot load or render stops
// it: the font is damaged.
std::set<char32_t> DrawGlyphs(FT_Face face, const Drawing& drawing,
                              const std::string& name, Filling& filling) {
  std::set<char32_t> clipped;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = filling.characters[code];
    const bool cell_graphic = code >= kFirstCellGraphic &&
                              code <= kLastCellGraphic &&
                              cp == Cp437Glyph(code);
    if (cp == 0 || (drawing.outline && cell_graphic)) continue;
    const FT_ULong face_code = FaceCode(drawing, cp, code);
    const FT_UInt index = face_code ? FT_Get_Char_Index(face, face_code) : 0;
    if (index == 0) continue;
    if (const FT_Error error = LoadGlyph(face, index, drawing)) {
      if (IsNeeded(code)) CannotDraw(name, code, error);
      continue;
    }
    if (Draw(face->glyph, drawing.origin_y, drawing.outline.has_value(),
             filling.Cell(code)))
      clipped.insert(cp);
  }
  return clipped;
}

void FillFromFreeType(const std::vector<std::uint8_t>& bytes,
                      const std::string& name, const FontOptions& options,
                      Filling& filling, Report& report) {
  FT_Library raw_library = nullptr;
  if (Checked(FT_Init_FreeType(&raw_library)) != 0)
    throw ConvertError(kExitDataErr, "FreeType cannot start");
  std::unique_ptr<FT_LibraryRec_, FreeTypeDelete> library(raw_library);
  FT_Face raw_face = nullptr;
  if (Checked(FT_New_Memory_Face(library.get(), bytes.data(),
                                 static_cast<FT_Long>(bytes.size()), 0,
                                 &raw_face)) != 0) {
    throw ConvertError(kExitDataErr,
                       name +
                           " is not a font (TrueType, OpenType, BDF, PCF "
                           "or PSF)");
  }
  std::unique_ptr<FT_FaceRec_, FreeTypeDelete> face(raw_face);
  const bool unicode = FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) == 0;
  if (!unicode && face->num_charmaps > 0)
    FT_Set_Charmap(face.get(), face->charmaps[0]);
  Drawing drawing{0, std::nullopt, unicode,
                  BitmapCharset(face.get(), unicode, name)};
  if (FT_IS_SCALABLE(face.get())) {
    drawing.outline =
        FitOutline(face.get(), {options.pixel_size, options.weight,
                                options.squeeze, options.used, options.look});
    drawing.origin_y = BaselineRow(face.get(), *drawing.outline, options.used);
    report.notes.push_back(name + ": drawn at " + Describe(*drawing.outline));
  } else {
    RefuseOutlineOptions(name, options);
    if (face->num_fixed_sizes > 0) drawing.origin_y = SelectStrike(face.get());
  }
  WarnOfClipped(name, DrawGlyphs(face.get(), drawing, name, filling),
                options.used, report);
}

std::string Utf8OfAll(const std::u32string& characters) {
  std::string utf8;
  for (const char32_t c : characters) utf8 += Utf8Of(c);
  return utf8;
}

}  // namespace

GlyphTable FontConverter::Convert(const std::filesystem::path& source,
                                  Report& report) const {
  return ConvertFont(source, report).glyphs;
}

GlyphTable FontConverter::ConvertBytes(const std::vector<std::uint8_t>& bytes,
                                       const std::string& name,
                                       Report& report) const {
  return ConvertFontBytes(bytes, name, report).glyphs;
}

ConvertedFont FontConverter::ConvertFont(const std::filesystem::path& source,
                                         Report& report) const {
  return ConvertFontBytes(ReadInputFile(source, kMaxFontBytes), source.string(),
                          report);
}

ConvertedFont FontConverter::ConvertFontBytes(
    const std::vector<std::uint8_t>& bytes, const std::string& name,
    Report& report) const {
  if (IsGzip(bytes))
    return ConvertUnpacked(Gunzip(bytes, kMaxUnpackedFontBytes, name), name,
                           report);
  return ConvertUnpacked(bytes, name, report);
}

ConvertedFont FontConverter::ConvertUnpacked(
    const std::vector<std::uint8_t>& bytes, const std::string& name,
    Report& report) const {
  Filling filling;
  filling.characters = CharactersOfCells(options_.cells);
  filling.glyphs = kRomFontTable;
  if (const std::optional<PsfFont> psf = ReadPsf(bytes, name)) {
    FillFromPsf(*psf, name, options_, filling);
  } else {
    FillFromFreeType(bytes, name, options_, filling, report);
  }
  if (filling.found == 0)
    throw ConvertError(kExitDataErr, name + " has no glyphs for code page 437");
  if (filling.NeededAllBlank())
    throw ConvertError(kExitDataErr, name +
                                         " is a damaged font: its letters and "
                                         "digits are all blank");
  ConvertedFont font;
  for (const auto& [character, code] : options_.cells) {
    if (!filling.from_font[code]) font.lacking.insert(character);
  }
  for (int code = 0; code < 256; ++code)
    if (filling.characters[code] == 0 ||
        (!filling.from_font[code] &&
         Cp437Glyph(code) != filling.characters[code]))
      filling.Clear(code);
  const std::u32string squashed = SquashAccentedCapitals(
      filling.glyphs, filling.characters, filling.from_font);
  if (!squashed.empty())
    report.notes.push_back(name + ": " + Utf8OfAll(squashed) +
                           " squashed to keep their marks clear of the line "
                           "above");
  report.notes.push_back(name + ": " + std::to_string(filling.found) + " of " +
                         std::to_string(253 + options_.cells.size()) +
                         " characters; the others keep the built-in "
                         "glyphs");
  font.glyphs = filling.glyphs;
  return font;
}

}  // namespace yule::convert
