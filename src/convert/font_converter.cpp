#include "convert/font_converter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "convert/bitmap_charset.h"
#include "convert/cp437_table.h"
#include "convert/file_io.h"
#include "convert/glyph_accents.h"
#include "convert/gzip_reader.h"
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
constexpr int kLargestSize = 40;
// Shades, box drawing and blocks: drawn to fill and join whole cells, which
// an outline font's, drawn for its own cell, do not.
constexpr int kFirstCellGraphic = 0xB0;
constexpr int kLastCellGraphic = 0xDF;

struct FreeTypeDelete {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// FreeType's result, but running out of memory is no fault of the font:
// it ends the conversion as it would anywhere else.
FT_Error Checked(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
}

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

// --size given for a font drawn at its own size only.
[[noreturn]] void RefuseSize(const std::string& name) {
  throw ConvertError(kExitUsage,
                     "--size is for outline fonts (TrueType, "
                     "OpenType); " +
                         name +
                         " is a bitmap font, drawn at its own "
                         "size");
}

void FillFromPsf(const PsfFont& font, const std::string& name,
                 const FontOptions& options, Filling& filling) {
  if (options.pixel_size > 0) RefuseSize(name);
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

// A bitmap's rows go down from its buffer, or up for a negative pitch.
bool Ink(const FT_Bitmap& bitmap, int x, int y) {
  const long row_index = bitmap.pitch >= 0 ? y : bitmap.rows - 1L - y;
  const unsigned char* row =
      bitmap.buffer + row_index * std::labs(static_cast<long>(bitmap.pitch));
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    return row[x / 8] & (0x80 >> (x % 8));
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;
  return false;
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
      if (!Ink(bitmap, x, y)) continue;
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

// One warning for the glyphs that did not fit, naming the first few.
void WarnOfClipped(const std::string& name, const std::string& clipped,
                   Report& report) {
  if (clipped.empty()) return;
  constexpr std::size_t kNamed = 12;
  std::string named = Cp437ToUtf8(clipped.substr(0, kNamed));
  if (clipped.size() > kNamed) named += "...";
  const bool one = clipped.size() == 1;
  report.warnings.push_back(
      name + ": " + std::to_string(clipped.size()) +
      (one ? " glyph does not fit the 8x16 cell and is cut: "
           : " glyphs do not fit the 8x16 cell and are cut: ") +
      named);
}

struct Layout {
  int origin_y = 0;
  bool fits = false;
};

// Where the baseline goes for the letters and digits at this pixel size,
// and whether they all fit the cell.
Layout MeasureSize(FT_Face face, int pixel_size) {
  if (Checked(FT_Set_Pixel_Sizes(face, 0, pixel_size)) != 0) return {};
  int widest = 0;
  int top = -1000;
  int bottom = 1000;
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 ||
        Checked(FT_Load_Glyph(face, index,
                              FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) != 0)
      continue;
    const FT_GlyphSlot slot = face->glyph;
    widest = std::max(widest, static_cast<int>(slot->bitmap.width));
    top = std::max(top, slot->bitmap_top);
    bottom = std::min(bottom,
                      slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
  }
  if (top < bottom) return {};
  const int height = top - bottom;
  return {top + std::max(0, (16 - height) / 2), widest <= 8 && height <= 16};
}

int BestSize(FT_Face face) {
  for (int size = kLargestSize; size > 4; --size)
    if (MeasureSize(face, size).fits) return size;
  return 5;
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
  bool outline = false;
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

// Draws each glyph of the code page the face has; the code page's bytes of
// the glyphs cut. A letter or digit that FreeType cannot load or render
// stops it: the font is damaged.
std::string DrawGlyphs(FT_Face face, const Drawing& drawing,
                       const std::string& name, Filling& filling) {
  const FT_Int32 flags = FT_LOAD_RENDER | (drawing.outline ? FT_LOAD_TARGET_MONO
                                                           : FT_LOAD_DEFAULT);
  std::string clipped;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = filling.characters[code];
    const bool cell_graphic = code >= kFirstCellGraphic &&
                              code <= kLastCellGraphic &&
                              cp == Cp437Glyph(code);
    if (cp == 0 || (drawing.outline && cell_graphic)) continue;
    const FT_ULong face_code = FaceCode(drawing, cp, code);
    const FT_UInt index = face_code ? FT_Get_Char_Index(face, face_code) : 0;
    if (index == 0) continue;
    if (const FT_Error error = Checked(FT_Load_Glyph(face, index, flags))) {
      if (IsNeeded(code)) CannotDraw(name, code, error);
      continue;
    }
    if (Draw(face->glyph, drawing.origin_y, drawing.outline,
             filling.Cell(code)))
      clipped += static_cast<char>(code);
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
  const bool outline = FT_IS_SCALABLE(face.get());
  int origin_y = 0;
  if (outline) {
    const int size =
        options.pixel_size > 0 ? options.pixel_size : BestSize(face.get());
    origin_y = MeasureSize(face.get(), size).origin_y;
    report.notes.push_back(name + ": drawn at " + std::to_string(size) +
                           " pixels");
  } else {
    if (options.pixel_size > 0) RefuseSize(name);
    if (face->num_fixed_sizes > 0) origin_y = SelectStrike(face.get());
  }
  const Drawing drawing{origin_y, outline, unicode,
                        BitmapCharset(face.get(), unicode, name)};
  WarnOfClipped(name, DrawGlyphs(face.get(), drawing, name, filling), report);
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
