// `orlu-mission check`: the mission check on files, and the correction of every problem found.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orlu::tool {

// args are the words after "check": either [--json] [--strict] FILE... or --correct IN OUT.
// FILE... prints "FILE: " and each problem's line (errors and warnings), "FILE: No common errors
// found", or "FILE: " and the load failure, on `out`; with --json, one JSON array instead, an object
// per file: {"file", "problems": [{"code", "severity", "text", "place"}]} or {"file", "error"}.
// Exit status 1 when an error is found or a file does not load (with --strict, a warning too),
// otherwise 0.
// --correct prints the same lines for IN, corrects every problem found once, in order, and saves
// OUT; 0 once OUT is written, 1 when IN does not load or OUT cannot be saved.
// A usage error prints the usage on `err` and gives 2.
[[nodiscard]] int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
