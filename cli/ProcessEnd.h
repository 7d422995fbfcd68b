#pragma once
// The end of the process. A command that read a large scene holds it to its end: freeing
// a million nodes one by one, only for the system to take the whole memory back a moment
// later, cost a tenth of a large translation. Once a command has succeeded, with every
// output written and closed, the process ends without freeing what it kept.
#include <memory>

namespace cli {

// Keeps what until the process ends, or until EndProcess frees it.
void KeepToEnd(std::shared_ptr<const void> what);

// The process's status, for main to return, with what KeepToEnd kept freed. A status of
// 0 ends the process here, without freeing (and without the destructors of static
// objects), once standard output and every other stream have been flushed; it returns
// when a flush fails, and in builds that check memory (the sanitizers), which must see
// every allocation freed.
int EndProcess(int status);

}  // namespace cli
