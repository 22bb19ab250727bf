// The diff command of orlu-mission: two missions compared value by value.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orlu::tool {

// diff [--group-labels] A B: one line per changed value, then the bytes outside the tables that
// differ. Exits 0 when the files are the same, 1 when anything differs, 2 on a usage error or a
// file that does not load.
int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
