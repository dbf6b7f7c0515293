/*
 * Tests the output that packs the show, its data and its browser player into one HTML page. The
 * building blocks (Base64, SHA-256, the language guess, DOS text) are tested by themselves, then
 * MakePageFile with a tiny made-up player, and last the whole render command on temporary folders.
 * The same small template serves both MakePageFile and the command. The finished page carries a
 * content policy that allows its inline scripts and style by their hashes, so the text hashed and
 * the text written must agree to the byte.
 */
#include "outputs/page/page_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/render/decoders.h"
#include "hosts/render/page_card_maker.h"
#include "hosts/render/render_main.h"
#include "hosts/render/render_runner.h"
#include "outputs/page/base64.h"
#include "outputs/page/language_guess.h"
#include "outputs/page/sha256.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::RenderRunResult;
using testing::RunRender;
using testing::TempDir;

// The lengths cover each case of padding: one byte left over gives "==", two give "=", three give
// none. The last pair has bytes above 127, which would come out wrong if they were widened as
// signed characters.
TEST(Base64Test, TheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xff\xfe", "//4="}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text);
}

std::string Hex(const std::array<std::uint8_t, 32>& digest) {
  std::string text;
  for (std::uint8_t byte : digest) {
    // The high half of the byte comes first and zeros are kept, so the text is always 64
    // characters long.
    text += "0123456789abcdef"[byte >> 4];
    text += "0123456789abcdef"[byte & 15];
  }
  return text;
}

TEST(Sha256Test, TheStandardVectors) {
  EXPECT_EQ(Hex(Sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length needs a second block.
  EXPECT_EQ(
      Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15625 blocks, so here the padding fills a block of its own.
  EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The places of the page that a page file fills, and no more.
constexpr char kTemplate[] =
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "<meta http-equiv=\"Content-Security-Policy\"\n"
    "      content=\"default-src 'self'\">\n"
    "<title>yule</title>\n"
    "<meta name=\"description\" content=\"A show\">\n"
    "<meta property=\"og:title\" content=\"yule\">\n"
    "<meta property=\"og:description\" content=\"A show\">\n"
    "<meta property=\"og:image\" content=\"yule.png\">\n"
    "<meta property=\"og:image:alt\" content=\"The box\">\n"
    "<link rel=\"stylesheet\" href=\"yule.css\">\n"
    "<noscript><p>yule</p></noscript>\n"
    "<h1 id=\"card-title\">yule</h1><p id=\"card-greeting\" hidden></p>\n"
    "<script src=\"yule-page.js\"></script>\n"
    "<script src=\"yule.js\"></script>\n";

// Each part is the smallest text that shows one rule. The module contains "</script>", which would
// end its element early, and the licence contains "-->", which would end the comment around it.
// The wasm bytes begin with a zero, so their length is given; a plain literal would come out
// empty.
WebPlayer FakePlayer() {
  return WebPlayer{kTemplate,
                   "page();",
                   "body{}",
                   "module('</script>');",
                   std::string("\0asm", 4),
                   "OFL --> 1.1\n"};
}

// A policy names a script by the Base64 of the 32 raw digest bytes, not of their hex form, and the
// single quotes belong to the source expression.
std::string HashOf(const std::string& text) {
  const auto digest = Sha256(text);
  return "'sha256-" +
         Base64(std::string(reinterpret_cast<const char*>(digest.data()), 32)) +
         "'";
}

// The title has all four characters that must be escaped in text or in an attribute, and the
// letter has a blank line to keep and a tag to escape. The still is not a real image, since here
// it is merely encoded: "PNG" becomes "UE5H".
PageCard GermanCard() {
  PageCard card;
  card.lang = "de";
  card.title = "Frohe <Feste> & \"mehr\"";
  card.greeting = "Frohe Weihnachten!";
  card.letter = "Liebe Leute,\n\n<b>";
  card.closing = "Tsch\xc3\xbc\xc3\x9f";
  card.still_png = "PNG";
  return card;
}

TEST(PageFileTest, EverythingIsInlinedAndThePolicyNamesIt) {
  const auto page =
      MakePageFile(FakePlayer(), {{"LETTER.TXT", "Hi\r\n"}}, GermanCard());
  ASSERT_TRUE(page.has_value());
  // The wasm and the show's file are both carried as Base64, so the CR LF of "Hi\r\n" survives as
  // "SGkNCg==". A comma follows each file, even the last, which JavaScript accepts.
  const std::string embedded =
      "window.yuleEmbedded = {module: \"AGFzbQ==\", files: {\"LETTER.TXT\": "
      "\"SGkNCg==\", }};";
  const std::string title = "Frohe &lt;Feste&gt; &amp; &quot;mehr&quot;";
  const std::string still =
      "src=\"data:image/png;base64,UE5H\" alt=\"" + title + "\">";
  // The page is compared whole, so a leftover also fails the test: the og:image lines and the
  // links to the stylesheet and scripts must be gone, and the greeting must have lost its
  // `hidden`. The module's hash is taken after "</script>" has become "<\/script>", because a
  // browser hashes the text it finds in the element.
  EXPECT_EQ(*page,
            "<!doctype html>\n"
            "<!--\nOFL - -> 1.1\n-->\n"
            "<html lang=\"de\">\n"
            "<meta http-equiv=\"Content-Security-Policy\"\n"
            "      content=\"default-src 'none'; script-src " +
                HashOf(embedded) + " " + HashOf("page();") + " " +
                HashOf("module('<\\/script>');") +
                " 'wasm-unsafe-eval'; style-src " + HashOf("body{}") +
                "; img-src data:; connect-src 'none'; object-src 'none'; "
                "base-uri 'none'; form-action 'none'\">\n"
                "<title>" +
                title +
                "</title>\n"
                "<meta name=\"description\" content=\"Frohe Weihnachten!\">\n"
                "<meta property=\"og:title\" content=\"" +
                title +
                "\">\n"
                "<meta property=\"og:description\" "
                "content=\"Frohe Weihnachten!\">\n"
                "<style>body{}</style>\n"
                "<noscript>\n<h1>" +
                title +
                "</h1>\n"
                "<p>Frohe Weihnachten!</p>\n"
                "<img id=\"still-card\" " +
                still +
                "\n"
                "<pre>Liebe Leute,\n\n&lt;b&gt;</pre>\n"
                "<pre>Tsch\xc3\xbc\xc3\x9f</pre>\n</noscript>\n"
                "<h1 id=\"card-title\">" +
                title +
                "</h1>"
                "<p id=\"card-greeting\">Frohe Weihnachten!</p>"
                "<img id=\"still\" " +
                still +
                "\n"
                "<script>" +
                embedded +
                "</script>\n"
                "<script>page();</script>\n"
                "<script>module('<\\/script>');</script>\n");
}

TEST(LanguageGuessTest, TheLettersOfEachLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Dear friends, a merry Christmas to all of you and yours.", "en"},
      {"Liebe Freunde, wir wünschen euch frohe Weihnachten und ein "
       "gutes Jahr.",
       "de"},
      {"Chers amis, nous vous souhaitons un joyeux Noël et une "
       "bonne année.",
       "fr"},
      {"Queridos amigos, os deseamos feliz Navidad y un próspero "
       "año nuevo.",
       "es"},
      {"Cari amici, vi auguriamo buon Natale e felice anno nuovo a tutti.",
       "it"},
      {"Lieve vrienden, wij wensen jullie prettige kerstdagen en een "
       "gelukkig nieuwjaar.",
       "nl"},
      {"Drodzy przyjaciele, wesołych świąt i "
       "szczęśliwego nowego roku dla was.",
       "pl"},
      {"Milí přátelé, veselé "
       "Vánoce a šťastný nový rok "
       "vám přejeme.",
       "cs"},
      {"Queridos amigos, boas festas e um feliz ano novo para todos "
       "vocês.",
       "pt"},
      {"Kära vänner, vi önskar er en god jul och "
       "ett gott nytt år.",
       "sv"},
      {"Дорогие "
       "друзья, с "
       "Рождест"
       "вом и с Но"
       "вым годо"
       "м вас!",
       "ru"},
      {"Αγαπητο"
       "ί φίλοι, κ"
       "αλά χρισ"
       "τούγενν"
       "α και καλ"
       "ή χρονιά "
       "σας.",
       "el"},
      {"12345 !!!", "en"},
  };
  // The last case has no letters to judge by and falls back to English.
  for (const auto& [letter, lang] : cases) {
    EXPECT_EQ(GuessLanguage(letter), lang) << letter;
  }
}

TEST(LanguageGuessTest, LanguageTags) {
  for (const char* tag : {"de", "pt-BR", "sr-Latn-RS", "gsw"}) {
    EXPECT_TRUE(IsLanguageTag(tag)) << tag;
  }
  // The refused tags are empty, too short, too long, have an empty part or hold a character other
  // than ASCII letters, digits and hyphens. A quote must not pass, since the tag is written inside
  // the page's lang="..." attribute.
  for (const char* tag :
       {"", "d", "deutsch", "pt-", "-de", "de--x", "dé", "de_AT", "de-\"x"}) {
    EXPECT_FALSE(IsLanguageTag(tag)) << tag;
  }
}

TEST(DosTextLinesTest, LinesAsTheScreenShowsThem) {
  // CR LF, a lone CR and a lone LF each end a line, two LFs in a row leave an empty one, spaces at
  // a line's end go, and byte 0x1a ends the text, so "after" is dropped. Bytes 0x81 and 0xe1 are ü
  // and ß in code page 437. The literal is cut after \xe1 and \x1a because the letter that follows
  // would be read as another hex digit.
  EXPECT_EQ(
      DosTextLines("Frohe Feste!  \r\nGr\x81\xe1"
                   "e\rzwei\n\nend\x1a"
                   "after"),
      (std::vector<std::string>{"Frohe Feste!", "Grüße", "zwei", "", "end"}));
  // An empty text has no lines, not one empty line.
  EXPECT_EQ(DosTextLines(""), std::vector<std::string>{});
}

TEST(PageFileTest, APageWithoutItsPlacesIsRefused) {
  WebPlayer player = FakePlayer();
  // The script tag alone is not enough: a template lacking the other places gives no page at all.
  player.page = "<script src=\"yule.js\"></script>";
  EXPECT_FALSE(MakePageFile(player, {}, GermanCard()).has_value());
}

// Each test gets its own copy of the show's data, a small player and an empty output folder, so it
// may change or break them without touching the others. The player's page is the same template
// that the expected page above was built from.
class PageOutputTest : public ::testing::Test {
 protected:
  PageOutputTest() {
    data_.CopyAllData();
    for (const auto& [name, bytes] :
         {std::pair{"index.html", std::string(kTemplate)},
          {"yule-page.js", "page();"},
          {"yule.css", "body{}"},
          {"yule.js", "module();"},
          {"yule.wasm", "\1\2\3"},
          {"OFL-blankenburg.txt", "OFL 1"},
          {"OFL-unifont.txt", "OFL 2"}}) {
      player_.Write(name, bytes);
    }
  }
  // The list of places to look for a player holds just this folder, so a player installed
  // elsewhere cannot change the result.
  RenderOptions WithPlayer(const std::filesystem::path& folder) const {
    RenderOptions process;
    process.web_player_places = std::vector{folder};
    return process;
  }
  TempDir data_;
  TempDir player_;
  TempDir out_;
};

TEST_F(PageOutputTest, APageIsTheSameFromRunToRunAndNamesNoFolder) {
  std::string pages[2];
  // Both runs write to the same name, so the second also shows that an existing page is replaced.
  // Equal bytes mean that nothing which differs between runs, such as the time, gets into the
  // page.
  for (std::string& page : pages) {
    const auto result =
        RunRender(data_.path(), {(out_.path() / "card.html").string()},
                  WithPlayer(player_.path()));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    page = ReadFileBytes(out_.path() / "card.html");
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_NE(pages[0].find(Base64(ReadFileBytes(data_.path() / "TREEPIC.IMG"))),
            std::string::npos);
  EXPECT_EQ(pages[0].find(data_.path().string()), std::string::npos);
  // No temporary file may stay beside the page.
  EXPECT_EQ(FolderEntries(out_.path()), std::vector<std::string>{"card.html"});
}

// A German greeting's page opens on its titles and its still, in German.
TEST_F(PageOutputTest, AGreetingsPageCarriesItsCard) {
  // The first title becomes the page's title and the second its greeting. No --lang is given, so
  // "de" has to come from the German text.
  data_.Write("TITLES.TXT", "Frohe Festtage!\r\nFrohe Weihnachten!\r\n");
  data_.Write("LETTER.TXT",
              "Liebe Freunde,\r\nwir w\x81nschen euch frohe Weihnachten "
              "und ein gutes Jahr.\r\n\x1a");
  const auto result =
      RunRender(data_.path(), {(out_.path() / "karte.html").string()},
                WithPlayer(player_.path()));
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string page = ReadFileBytes(out_.path() / "karte.html");
  // "iVBORw0KGgo" is how the PNG signature looks in Base64, so the still is a real image here. The
  // letter's byte 0x81 has become the UTF-8 form of ü, and its CR LF a plain line feed.
  for (const char* part :
       {"<!--\nOFL 1\nOFL 2-->\n<html lang=\"de\">",
        "<title>Frohe Festtage!</title>",
        "<meta property=\"og:title\" content=\"Frohe Festtage!\">",
        "<meta property=\"og:description\" content=\"Frohe Weihnachten!\">",
        "<h1 id=\"card-title\">Frohe Festtage!</h1>",
        "<img id=\"still\" src=\"data:image/png;base64,iVBORw0KGgo",
        "<pre>Liebe Freunde,\nwir w\xc3\xbcnschen euch"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(page.find("og:image"), std::string::npos);
}

TEST_F(PageOutputTest, LangNamesThePagesLanguage) {
  // The data is as it was copied, with its English title, so "sv" comes from the option.
  const auto result = RunRender(
      data_.path(), {"--lang", "sv", (out_.path() / "kort.html").string()},
      WithPlayer(player_.path()));
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string page = ReadFileBytes(out_.path() / "kort.html");
  EXPECT_NE(page.find("<html lang=\"sv\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Christmas Greetz!</title>"), std::string::npos);
}

// As on a full disk: the system's reason, and nothing left.
TEST_F(PageOutputTest, AWriteThatFailsSaysWhy) {
  const std::string page = (out_.path() / "card.html").string();
  RenderRunResult result;
  {
    // The page does not fit in 4096 bytes, because the data it carries is larger. The limit has a
    // scope of its own, so it is lifted again before the results are checked.
    const testing::FileSizeLimit limit(4096);
    result = RunRender(data_.path(), {page}, WithPlayer(player_.path()));
  }
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "yule-render: " + page + ": File too large\n");
  EXPECT_EQ(FolderEntries(out_.path()), std::vector<std::string>{});
}

TEST_F(PageOutputTest, WithoutAPlayerNothingIsWritten) {
  TempDir empty;
  const auto result =
      RunRender(data_.path(), {(out_.path() / "card.html").string()},
                WithPlayer(empty.path()));
  EXPECT_EQ(result.code, kExitUnavailable);
  EXPECT_EQ(result.err,
            "yule-render: this yule has no browser player for a page (a build "
            "with emscripten makes it: scripts/build-web.sh)\n");
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

// The greeting plays before its page is written: one that a recipient would
// see stop at a run-time error is refused with its code and message, as a
// recording is, and nothing is left behind.
TEST_F(PageOutputTest, AGreetingThatWouldStopIsRefusedAndNothingWritten) {
  const std::string banner(40, 'B');
  // The folder is a new one in each case, so the expected text says FOLDER and the real name is
  // put in later.
  struct Case {
    std::string name;                  // the file changed
    std::optional<std::string> bytes;  // none: removed
    int code;
    std::string err;  // after the folder's name, for the missing file
  };
  const Case cases[] = {
      {"TITLES.TXT", banner + "\r\nok\r\n", 201,
       "Runtime error 201: TITLES.TXT: the banner's title \"" + banner +
           "\" is 40 characters long in code page 437, more than the 28 it "
           "has room for\n"},
      {"LETTER.TXT", std::nullopt, 2,
       "yule-render: warning: LETTER.TXT is missing from FOLDER: the show "
       "will stop at the letter (scene letter)\n"
       "Runtime error 2: LETTER.TXT: file not found\n"
       "yule-render: the show's files were read from FOLDER (given with "
       "--data)\n"},
  };
  for (const Case& c : cases) {
    // Fresh data for each case, so that one case's changed or missing file does not reach the
    // next.
    TempDir data;
    data.CopyAllData();
    if (c.bytes) {
      data.Write(c.name, *c.bytes);
    } else {
      std::filesystem::remove(data.path() / c.name);
    }
    const auto result =
        RunRender(data.path(), {(out_.path() / "card.html").string()},
                  WithPlayer(player_.path()));
    // The command exits with the number of the run-time error itself, 201 or 2.
    EXPECT_EQ(result.code, c.code) << c.name;
    std::string err = c.err;
    // The missing letter's message names the folder twice, so the search starts again until no
    // FOLDER is left.
    for (std::size_t at; (at = err.find("FOLDER")) != std::string::npos;) {
      err.replace(at, 6, data.path().string());
    }
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(FolderEntries(out_.path()), std::vector<std::string>{});
  }
}

TEST_F(PageOutputTest, ALargePageIsWarnedOfByItsNameEscaped) {
  // Base64 turns 3 bytes into 4 characters, so this 1 MB of wasm alone takes 1398104 characters,
  // about 1365 KB, and puts the page over the limit.
  player_.Write("yule.wasm", std::string(1 << 20, '\0'));
  // The name holds an escape sequence that would set a terminal's title if printed raw; the
  // warning must show its control bytes as \x1b and \x07.
  const std::filesystem::path page = out_.path() / "big\x1b]0;x\a.html";
  const auto result =
      RunRender(data_.path(), {page.string()}, WithPlayer(player_.path()));
  EXPECT_EQ(result.code, 0) << result.err;
  const std::string warning =
      "yule-render: warning: " + out_.path().string() +
      "/big\\x1b]0;x\\x07.html is " +
      std::to_string(std::filesystem::file_size(page) / 1024) +
      " KB, more than 1 MB\n";
  // The size is the finished file's, in whole KB. Only the start is compared, so other messages
  // may follow.
  EXPECT_TRUE(result.err.starts_with(warning)) << result.err;
}

}  // namespace
}  // namespace yule
