#pragma once
// Standard output as part of a subcommand's result: a reader that went away or a full
// device is an error of the command, reported once, never the silent end of the process.

namespace cli {

// A closed pipe becomes a write error instead of SIGPIPE, and a file past the size limit
// one instead of SIGXFSZ; called before any output.
void TakeStandardOutputErrors();

// Flushes what was written to standard output; false when some of it could not be
// written. The first false says so on standard error, later ones say nothing more.
bool StandardOutputWritten();

// For a subcommand that writes standard output itself and knows why it failed: says so
// now, in the words of StandardOutputWritten, which then says nothing more.
void ReportStandardOutputFailure(const char* reason);

}  // namespace cli
