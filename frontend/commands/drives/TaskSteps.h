// The steps TASK's logical drive and SSD cache forms share.
#pragma once

namespace TaskSteps {

// A logical drive in one of the reconfiguring states, which no verify
// reaches.
bool reconfiguring(int state);

// A RAID level without redundancy: RAID 0, a spanned or a simple volume.
bool withoutRedundancy(int raidLevel);

// The notice that `task` of a `target` takes long.
void longProcess(const char* task, const char* target);

} // namespace TaskSteps
