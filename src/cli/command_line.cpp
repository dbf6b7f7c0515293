#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <utility>

namespace yule {
namespace {

// The arguments as CLI11 takes them: last first. An empty --opt= would take
// the next argument as its value: it goes as --opt "" instead.
std::vector<std::string> ForCli11(const std::vector<std::string>& args) {
  std::vector<std::string> given;
  bool options_done = false;
  for (const std::string& arg : args) {
    options_done = options_done || arg == "--";
    if (!options_done && arg.size() > 3 && arg.starts_with("--") &&
        arg.find('=') == arg.size() - 1) {
      given.push_back(arg.substr(0, arg.size() - 1));
      given.emplace_back();
    } else {
      given.push_back(arg);
    }
  }
  return std::vector<std::string>(given.rbegin(), given.rend());
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string help)
    : program_(std::move(program)),
      help_(std::move(help)),
      app_(std::make_unique<CLI::App>("", program_)) {
  // Our own texts for help and version, and our own messages for what is
  // left over.
  app_->set_help_flag();
  app_->add_flag("-h,--help", want_help_);
  app_->add_flag("--version", want_version_);
  app_->allow_extras();
}

CommandLine::~CommandLine() = default;

void CommandLine::AddValue(const std::string& name,
                           const std::string& value_name) {
  app_->add_option(name, values_[name])
      ->type_name(value_name)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void CommandLine::AddFlag(const std::string& name, bool* set) {
  app_->add_flag(name, flag_counts_[name]);
  flags_.emplace_back(name, set);
}

void CommandLine::TakeArguments(std::vector<std::string>* arguments) {
  app_->add_option("arguments", *arguments);
  takes_arguments_ = true;
}

bool CommandLine::Parse(const std::vector<std::string>& args,
                        std::ostream& out) {
  std::vector<std::string> reversed = ForCli11(args);
  try {
    app_->parse(reversed);
  } catch (const CLI::ArgumentMismatch& error) {
    // The one mismatch an option of one value can have: none given.
    const std::string what = error.what();
    throw UsageError{what.substr(0, what.find(':')) + " needs a value"};
  } catch (const CLI::ParseError& error) {
    throw UsageError{error.what()};
  }
  if (want_help_) {
    out << help_;
    return false;
  }
  if (want_version_) {
    out << program_ << ' ' << YULE_VERSION << '\n';
    return false;
  }
  RefuseExtras();
  RefuseRepeats();
  for (const auto& [name, set] : flags_) *set = flag_counts_.at(name) > 0;
  return true;
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.front();
}

void CommandLine::RefuseExtras() const {
  for (const std::string& extra : app_->remaining()) {
    // "--" only ends the options.
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-') {
      throw UsageError{"unknown option \"" + extra + "\""};
    }
    throw UsageError{
        "unexpected argument \"" + extra + "\"" +
        (takes_arguments_ ? "" : ": " + program_ + " takes no arguments")};
  }
}

void CommandLine::RefuseRepeats() const {
  for (const auto& [name, values] : values_) {
    if (values.size() > 1) {
      throw UsageError{name + " is given more than once (\"" + values[0] +
                       "\" and \"" + values[1] + "\")"};
    }
  }
  for (const auto& [name, count] : flag_counts_) {
    if (count > 1) throw UsageError{name + " is given more than once"};
  }
}

int ParseWholeNumber(std::string_view option, const std::string& text, int low,
                     int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low ||
      value > high) {
    throw UsageError{std::string(option) + " \"" + text +
                     "\": expected a whole number from " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return value;
}

}  // namespace yule
