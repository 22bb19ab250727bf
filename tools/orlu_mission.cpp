// orlu-mission: missions as text on the command line. main() looks the command up in kCommands
// and hands it the remaining arguments.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "check_command.h"
#include "commands.h"
#include "diff_command.h"
#include "merge_command.h"
#include "orlu_version.h"

namespace {

using orlu::tool::kExitFailure;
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
    {"check",
     "FILE...         list the errors and warnings of each FILE (--json: as JSON, --strict: warnings fail); "
     "--correct IN OUT: correct them into OUT",
     orlu::tool::RunCheck},
    {"diff", "A B             list the values and bytes that differ; --group-labels: name each group",
     orlu::tool::RunDiff},
    {"merge", "BASE OURS THEIRS OUT  merge three missions into OUT, or list the conflicts", orlu::tool::RunMerge},
};

// Standard output written with write(2), keeping the system's error of the first write that
// failed, so that output that never arrived (a full disk, a closed descriptor, a reader that went
// away) is a failure and not a silent success.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;
  ~StandardOutput() override = default;

  // 0, or the errno of the failed write.
  [[nodiscard]] int error() const { return m_error; }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    const char* at = pbase();
    while (m_error == 0 && at < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<size_t>(pptr() - at));
      if (n < 0) {
        if (errno != EINTR) m_error = errno;
        continue;
      }
      at += n;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_error == 0 ? 0 : -1;
  }

 private:
  std::array<char, 1 << 16> m_buffer{};
  int m_error = 0;
};

void PrintUsage(std::ostream& stream) {
  // The usage lines as GNU programs write them, which help2man reads into the manual's synopsis.
  stream << "Usage: orlu-mission COMMAND ARGUMENTS\n"
            "  or:  orlu-mission --help\n"
            "  or:  orlu-mission --version\n"
            "commands:\n";
  for (const Command& command : kCommands)
    stream << "  " << std::left << std::setw(8) << command.name << command.help << '\n';
}

// Runs the command line's command with `out` as its standard output.
int Run(std::span<char*> argument, std::ostream& out) {
  if (argument.size() < 2) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::string_view name = argument[1];
  if (name == "--help" || name == "-h") {
    PrintUsage(out);
    return kExitOk;
  }
  if (name == "--version" || name == "-V") {
    out << "orlu-mission " ORLU_VERSION "\n";
    return kExitOk;
  }
  const auto* command =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands)) {
    PrintUsage(std::cerr);
    return kExitUsage;
  }
  const std::vector<std::string> args(argument.begin() + 2, argument.end());
  return command->run(args, out, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Failures as errors, not as signals that end the program: a reader that went away makes the
  // write fail with EPIPE, the file-size limit makes a save's write fail with EFBIG, and the save
  // can then remove its unfinished file.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  StandardOutput buffer;
  std::ostream out(&buffer);
  const int status = Run(std::span<char*>(argv, static_cast<size_t>(argc)), out);
  out.flush();
  if (buffer.error() != 0) {
    std::cerr << std::strerror(buffer.error()) << '\n';
    return kExitFailure;
  }
  return status;
}
