#include "cli/yule_command_line.h"

#include "cli/command_line.h"

namespace yule {
namespace {

constexpr char kHelp[] =
    "Usage: yule [--data DIR] [--help] [--version]\n"
    "Plays the Christmas greeting show in a window.\n"
    "\n"
    "  --data DIR   read the show's files from DIR\n"
    "  -h, --help   print this and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Keys: Esc, Alt-X, Alt-Q, Ctrl-Q, Ctrl-X or F10 end the show between\n"
    "scenes; any other key cuts the running scene short. The letter waits\n"
    "for you: Up and Down move a line, PgUp, PgDn and Enter a page, Home and\n"
    "End go to the first and the last page, and Esc goes on with the show.\n"
    "Alt-Enter toggles fullscreen; F12 saves a screenshot yule-NNN.png, in\n"
    "the pictures folder when started in the home folder.\n"
    "\n"
    "To render the show without a window, use yule-render.\n";

}  // namespace

std::optional<YuleOptions> ParseYuleCommandLine(
    const std::vector<std::string>& args, std::ostream& out) {
  CommandLine line("yule", kHelp);
  line.AddValue("--data", "DIR");
  if (!line.Parse(args, out)) return std::nullopt;
  YuleOptions options;
  if (auto data = line.Value("--data")) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*data, ec)) {
      throw UsageError{"--data \"" + *data + "\": no such folder"};
    }
    options.data_dir = *data;
  }
  return options;
}

}  // namespace yule
