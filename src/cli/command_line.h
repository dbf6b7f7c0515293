#ifndef YULE_CLI_COMMAND_LINE_H_
#define YULE_CLI_COMMAND_LINE_H_

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace yule {

// A refused command line; the message is one line, without the program
// name.
struct UsageError {
  std::string message;
};

// CLI11 as both programs use it: --opt value and --opt=value, -h/--help and
// --version answered with our own texts, and an unknown option or a stray
// argument refused by name. Every option and flag is given at most once.
class CommandLine {
 public:
  // `help` is printed for --help, "PROGRAM VERSION" for --version.
  CommandLine(std::string program, std::string help);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;
  ~CommandLine();

  // Adds an option with a value, kept as given; Value() reads it.
  void AddValue(const std::string& name, const std::string& value_name);
  // Adds a flag; Parse sets `*set` to whether it was given.
  void AddFlag(const std::string& name, bool* set);
  // Arguments that are not options, in order; without this, any is refused.
  void TakeArguments(std::vector<std::string>* arguments);

  // True when the program should go on; false after --help or --version,
  // printed on `out`. Throws UsageError.
  bool Parse(const std::vector<std::string>& args, std::ostream& out);

  // The value of an AddValue option, null when it was not given.
  std::optional<std::string> Value(const std::string& name) const;

 private:
  void RefuseExtras() const;
  void RefuseRepeats() const;

  std::string program_;
  std::string help_;
  std::unique_ptr<CLI::App> app_;
  bool want_help_ = false;
  bool want_version_ = false;
  bool takes_arguments_ = false;
  // Every occurrence of each option's value, so that a repeat is seen.
  std::map<std::string, std::vector<std::string>> values_;
  // How often each flag was given, and where Parse says whether it was.
  std::map<std::string, int> flag_counts_;
  std::vector<std::pair<std::string, bool*>> flags_;
};

// A whole decimal number from `low` to `high`, or UsageError naming the
// option.
int ParseWholeNumber(std::string_view option, const std::string& text, int low,
                     int high);

}  // namespace yule

#endif  // YULE_CLI_COMMAND_LINE_H_
