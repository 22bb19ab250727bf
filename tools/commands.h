// The commands of `orlu-mission`. Each takes the arguments after the command's name, writes its
// output to `out` and its failures to `err`, and returns the process's exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orlu::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the operation failed; its short message is on `err`
inline constexpr int kExitUsage = 2;    // the command line was wrong

// Prints "usage: orlu-mission SYNOPSIS" on `err` and returns kExitUsage.
int UsageError(std::ostream& err, std::string_view synopsis);

// dump FILE: the decoded tables of FILE as JSON on `out`.
int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// resave IN OUT: IN saved as OUT.
int RunResave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// apply IN JSON OUT: IN with its decoded tables replaced by those of JSON, saved as OUT.
int RunApply(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// new OUT: a new mission saved as OUT.
int RunNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
