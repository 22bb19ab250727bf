// The merge command of orlu-mission: three missions merged value by value, as git's merge driver
// runs it (%O %A %B %A).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orlu::tool {

// merge BASE OURS THEIRS OUT: the three-way merge of the decoded tables, saved as OUT. On a
// conflict every conflicting path is printed, OUT is left as it was and the exit status is 1; a file
// that does not load exits 2.
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlu::tool
