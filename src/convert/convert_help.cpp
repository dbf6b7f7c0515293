/*
 * Holds the words yule-convert prints for --help, one text for the whole program and one for each
 * verb, and picks a verb's text by its name. CLI11 parses the options, but convert_main.cpp
 * catches its help request and prints these texts instead, so an option added there shows up in
 * --help only once it is written in here too. VerbHelp also settles what counts as a verb, since
 * convert_main.cpp tests its answer for emptiness before it parses anything. The data is constant,
 * so calls may come in any order.
 */
#include "convert/convert_help.h"

namespace yule::convert {
namespace {

// Answer writes a help text as it stands and adds no line end, so the last line needs its own \n,
// as do the lines before it: the compiler joins adjacent literals with nothing between them. The
// exit codes are written out as numbers while the code returns kExit names, so a change there must
// be carried over by hand; running out of memory, for one, is caught as std::bad_alloc and
// returned as kExitOsErr, the 71 here.
constexpr std::string_view kProgramHelp =
    "Usage: yule-convert VERB ARGUMENTS [OPTIONS]\n"
    "Makes the show's files from your own picture, map, font and texts.\n"
    "\n"
    "Verbs (yule-convert VERB --help tells each):\n"
    "  picture IN OUT.IMG   the opening picture (TREEPIC.IMG)\n"
    "  texture IN OUT.IMG   the globe's texture (EARTH3.IMG)\n"
    "  font IN OUT.fnt      the letter's font (medieval.fnt)\n"
    "  letter IN.txt OUT    the letter (LETTER.TXT)\n"
    "  finale IN.txt OUT    the closing text (FINALE.TXT)\n"
    "  titles IN.txt OUT    the banner's and the greeting's titles\n"
    "                       (TITLES.TXT)\n"
    "  greeting DIR [--picture P] [--letter L] [--finale F] [--texture T]\n"
    "                       [--font F] [--titles T]\n"
    "                       all five in one folder, the show's own for what\n"
    "                       is not given\n"
    "\n"
    "Pictures and maps: PNG, JPEG, GIF, BMP, TGA, PNM (PPM, PGM), WebP, HEIC\n"
    "(HEIF, AVIF), TIFF and SVG.\n"
    "Fonts: TrueType, OpenType, BDF, PCF and PSF, gzip'd or not.\n"
    "Texts: UTF-8 or UTF-16.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this, or after a verb its help, and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert greeting ours --picture photo.jpg --letter letter.txt\n"
    "  yule-render --data ours ours.gif\n"
    "\n"
    "Exit codes: 0, 64 for a bad command line, 65 for an input it cannot\n"
    "convert, 66 for an input it cannot open, 71 when memory runs out, 73\n"
    "for an output it cannot write.\n";

// ParseFocus holds --focus to whole numbers from 0 up with nothing left over: in "410,220" the
// comma is at 3, so X must use 3 characters and Y the other 7 - 3 - 1 = 3. "410,220px" leaves two
// unread and is refused as a usage error. "At most once" comes from the Throw policy, which is set
// as the default for options and again on the flag.
constexpr std::string_view kPictureHelp =
    "Usage: yule-convert picture [OPTIONS] IN OUT.IMG\n"
    "Makes the opening picture, TREEPIC.IMG, from a photo or a drawing: PNG,\n"
    "JPEG (turned upright as its Exif tag says), GIF, BMP, TGA, PNM, WebP,\n"
    "HEIC (turned as it says), TIFF (its first page, upright) or SVG (drawn\n"
    "to fill the screen, from its own bytes: it loads nothing it refers to).\n"
    "\n"
    "It is cropped to the screen's 4:3 (a 320x200 picture is taken pixel for\n"
    "pixel), scaled to 320x200 and quantized into the 180 palette entries\n"
    "that no later scene recolours. The opening zoom ends on the part of IN\n"
    "with the most detail (edges and texture, not sky): the report names it,\n"
    "and --focus chooses another.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --focus X,Y      the point of IN, in its pixels, the zoom ends on\n"
    "  --no-dither      no Floyd-Steinberg dithering\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert picture --focus 410,220 photo.jpg TREEPIC.IMG\n";

// The sizes agree with each other: for radius 74, 2 * 74 + 1 = 149 rows and 4 * 74 + 1 = 297
// columns, close to the two to one asked of the map. Change one and the others need checking.
constexpr std::string_view kTextureHelp =
    "Usage: yule-convert texture [OPTIONS] IN OUT.IMG\n"
    "Makes the globe's texture, EARTH3.IMG, from a map twice as wide as high\n"
    "(longitude across, latitude down): PNG, JPEG, GIF, BMP, TGA, PNM, WebP,\n"
    "HEIC, TIFF or SVG.\n"
    "\n"
    "297x149 texels for a globe of radius 74, the largest the gift box\n"
    "allows, in palette entries 1 to 249; it prints the size the show will\n"
    "measure.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --no-dither      no Floyd-Steinberg dithering\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert texture mars.jpg EARTH3.IMG\n";

// The bounds 4 and 64 repeat the CLI::Range in AddOutlineOptions, which the greeting verb shares,
// so a new range has to be written here, in kGreetingHelp and there. Without --size the setting
// stays 0, which stands for the automatic size.
constexpr std::string_view kFontHelp =
    "Usage: yule-convert font [OPTIONS] IN OUT.fnt\n"
    "Makes the letter's font, medieval.fnt, from a TrueType, OpenType, BDF,\n"
    "PCF or PSF font, gzip'd (.psf.gz, .pcf.gz) or not.\n"
    "\n"
    "The 256 characters of code page 437 in 8x16 cells; an outline font at\n"
    "the largest size whose letters fit. Characters the font lacks keep the\n"
    "built-in glyphs, and so do an outline font's shades, box drawing and\n"
    "blocks. A BDF or PCF font is read in its charset (ISO 8859, KOI8, ...);\n"
    "one in a charset without Unicode mapping, or naming none, is refused,\n"
    "and so is a font whose letters and digits do not draw.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --size N         the pixel size of an outline font, 4 to 64 (a bitmap\n"
    "                   font keeps its own)\n"
    "  --sheet SHEET.png  also write a picture of all 256 glyphs\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert font --sheet sheet.png MyFont.ttf medieval.fnt\n";

// The upper bound of --width is TextConverter::kLetterWidth in the parser. A width left out stays
// 0, and AddText then takes that widest value.
constexpr std::string_view kLetterHelp =
    "Usage: yule-convert letter [OPTIONS] IN.txt OUT\n"
    "Makes the letter, LETTER.TXT, from a UTF-8 text.\n"
    "\n"
    "Code page 437 with CR LF line ends and a Ctrl-Z at the end,\n"
    "word-wrapped to the 30 characters the viewer shows (never at a no-break\n"
    "space); a character the code page lacks becomes its nearest, one with\n"
    "none is left out, and each kind is summed up in one line (the greeting\n"
    "verb keeps them). The viewer reads 200 lines. A text in another code\n"
    "page is refused, named.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --width N        characters a line, 1 to 30\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert letter letter.txt LETTER.TXT\n";

// AddText serves this verb as well as the letter, with kFinaleWidth as the bound and 0 in place of
// the letter's line count, which is why no number of lines is given here.
constexpr std::string_view kFinaleHelp =
    "Usage: yule-convert finale [OPTIONS] IN.txt OUT\n"
    "Makes the closing text, FINALE.TXT, from a UTF-8 text.\n"
    "\n"
    "Code page 437 with CR LF line ends, word-wrapped to 79 columns (never\n"
    "at a no-break space); a character the code page lacks becomes its\n"
    "nearest, one with none is left out, and each kind is summed up in one\n"
    "line.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --width N        characters a line, 1 to 79\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert finale goodbye.txt FINALE.TXT\n";

constexpr std::string_view kTitlesHelp =
    "Usage: yule-convert titles IN.txt OUT\n"
    "Makes TITLES.TXT, the show's titles in your language, from a UTF-8 text\n"
    "of two lines: the banner's text (up to 28 characters) and the closing\n"
    "greeting (up to 24).\n"
    "\n"
    "Code page 437 with CR LF line ends; a character the code page lacks\n"
    "becomes its nearest, one with none is left out. A longer title is\n"
    "refused. Without TITLES.TXT the\n"
    "show keeps \"Christmas Greetz!\" and \"Merry Christmas!\".\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert titles titel.txt TITLES.TXT\n";

// Some options lean on others: --focus is refused without --picture by the parser, and --size
// without --font by RefuseWithoutFont. PlanCells has 16 + 31 + 48 + 32 = 127 cells to give to
// characters the code page lacks, less those already taken, and throws when they run out.
constexpr std::string_view kGreetingHelp =
    "Usage: yule-convert greeting DIR [OPTIONS]\n"
    "Makes a whole greeting folder in one step: TREEPIC.IMG, EARTH3.IMG,\n"
    "medieval.fnt, LETTER.TXT and FINALE.TXT, the show's own files standing\n"
    "in for what is not given. In a folder that has them, it writes only\n"
    "the files given and those missing, and keeps the others. yule --data\n"
    "DIR or yule-render --data DIR OUT.gif plays it.\n"
    "\n"
    "The letter and the titles keep every character: one code page 437\n"
    "lacks gets a cell of its own in medieval.fnt, drawn by --font or, for\n"
    "Latin letters with marks and the Christmas emoji, in the show's own\n"
    "style. Greek, Cyrillic and other scripts need a --font that has them.\n"
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --picture P      the opening picture (as the picture verb reads);\n"
    "                   without it, the show's own tree\n"
    "  --letter L       the letter, a UTF-8 text\n"
    "  --finale F       the closing text, a UTF-8 text\n"
    "  --texture T      a map for the globe\n"
    "  --font F         a font for the letter\n"
    "  --size N         the pixel size of an outline --font, 4 to 64\n"
    "  --titles T       the banner's and the greeting's titles, a UTF-8\n"
    "                   text of two lines (TITLES.TXT)\n"
    "  --focus X,Y      the point of the picture the zoom ends on (with\n"
    "                   --picture)\n"
    "  --no-dither      no Floyd-Steinberg dithering\n"
    "  --allow-missing  write characters no font draws as their nearest\n"
    "  --data DIR       where the show's own files come from (by default\n"
    "                   the installed ones)\n"
    "  -h, --help       print this and exit\n"
    "\n"
    "Example:\n"
    "  yule-convert greeting ours --picture photo.jpg --letter letter.txt\n";

}  // namespace

// Also the fallback of AskedHelp, which looks up just the first word: "yule-convert --help
// picture" prints this text, because "--help" names no verb.
std::string_view ProgramHelp() { return kProgramHelp; }

// The view returned points into a string literal, which lasts as long as the program, so it stays
// valid after the local table is gone.
std::string_view VerbHelp(std::string_view verb) {
  // Paired with kVerbs by position alone, so both must keep one order; two texts swapped here
  // still compile and answer for the wrong verb. A verb added to kVerbs without a text leaves an
  // empty view at the end of this table, and RefuseUnknownVerb would then turn away the last verb
  // as unknown.
  constexpr std::array<std::string_view, kVerbs.size()> kHelps = {
      kPictureHelp, kTextureHelp, kFontHelp,    kLetterHelp,
      kFinaleHelp,  kTitlesHelp,  kGreetingHelp};
  for (std::size_t i = 0; i < kVerbs.size(); ++i) {
    // The match is exact and minds case: "font" is found at index 2 and gives kFontHelp, while
    // "Font" or "fon" runs through the loop unmatched.
    if (kVerbs[i] == verb) return kHelps[i];
  }
  // Callers rely on this being empty rather than a message: RefuseUnknownVerb refuses the word,
  // and AskedHelp and MoreHelp turn to the program's help.
  return {};
}

}  // namespace yule::convert
