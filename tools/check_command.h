// `orlu-mission check`: the mission check on files, and the correction of every error found.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orlu::tool {

// args are the words after "check": either FILE... or --correct IN OUT.
// FILE... prints "FILE: " and each error's text, "FILE: No common errors found", or "FILE: " and
// the load failure, on `out`; exit status 0 when every file loaded without errors, otherwise 1.
// --correct prints the same lines for IN, corrects every error found once, in order, and saves
// OUT; 0 once OUT is written, 1 when IN does not load or OUT cannot be saved.
// A usage error prints the usage on `err` and gives 2.
[[nodiscard]] int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
