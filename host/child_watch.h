// The run's processes as the host sees them: waiting for the first program
// to end without polling, and ending every process of the run.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace pc::host {

// Makes this process the reaper of every process of the run, so that none
// can leave the run by losing its parent. Call before the first program starts.
void adopt_run_processes();

struct ChildWatch {
    pid_t pid = -1;
    int fd = -1;         // readable once the child has ended
    bool ended = false;
    int status = 0;      // its wait status, once ended
};

// Starts watching `pid`: a pidfd, or where the kernel has none a pipe
// that a SIGCHLD handler writes to.
bool watch_child(ChildWatch& watch, pid_t pid);

// Sleeps until the child ends or `timeout_ns` has passed (UINT64_MAX: no
// limit); true once it has ended.
bool wait_child(ChildWatch& watch, uint64_t timeout_ns);

// Ends every process of the run: the first program's process group, and
// any process that left the group, then reaps them all. The first
// program's wait status is kept in `watch` when it had not ended before.
void end_run_processes(ChildWatch& watch);

}  // namespace pc::host
