// orlu-mission: missions as text on the command line. main() looks the command up in kCommands
// and hands it the remaining arguments.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check_command.h"
#include "commands.h"

namespace {

using orlu::tool::kExitOk;
using orlu::tool::kExitUsage;

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string_view name;
  std::string_view help;  // arguments, then what the command does
  CommandFunction run;
};

// One line per command, in the order the usage lists them.
constexpr Command kCommands[] = {
    {"dump", "FILE            print the decoded tables of FILE as JSON", orlu::tool::RunDump},
    {"resave", "IN OUT          load IN and save it as OUT", orlu::tool::RunResave},
    {"apply", "IN JSON OUT     load IN, replace its tables with those of JSON, save as OUT", orlu::tool::RunApply},
    {"new", "OUT             save a new mission as OUT", orlu::tool::RunNew},
    {"check", "FILE...         list the common errors of each FILE; --correct IN OUT: correct them into OUT",
     orlu::tool::RunCheck},
};

void PrintUsage(std::ostream& stream) {
  stream << "usage: orlu-mission COMMAND ARGUMENTS\n"
            "       orlu-mission --help\n"
            "commands:\n";
  for (const Command& command : kCommands)
    stream << "  " << std::left << std::setw(8) << command.name << command.help << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> argument(argv, static_cast<size_t>(argc));
  if (argument.size() < 2) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::string_view name = argument[1];
  if (name == "--help" || name == "-h") {
    PrintUsage(std::cout);
    return kExitOk;
  }
  const auto* command =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands)) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::vector<std::string> args(argument.begin() + 2, argument.end());
  return command->run(args, std::cout, std::cerr);
}
