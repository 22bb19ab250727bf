// The diff and merge commands of orlu-mission: two missions compared value by value, and three
// merged, as git's textconv and merge driver use them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orlu::tool {

// diff [--group-labels] A B: one line per changed value, then the bytes outside the tables that
// differ. Exits 0 when the files are the same, 1 when anything differs, 2 on a usage error or a
// file that does not load.
int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// merge BASE OURS THEIRS OUT: the three-way merge of the decoded tables, saved as OUT. On a
// conflict every conflicting path is printed, OUT is left as it was and the exit status is 1; a file
// that does not load exits 2.
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
