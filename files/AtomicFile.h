#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "files/FileError.h"

namespace files {

// Writes the content that produce gives to a file and answers the first error: produce's
// own, or the system's. produce answers an error to give up. On failure the error names
// path, the file at path is untouched and no temporary file is left behind.
//
// A regular file is written through a temporary file in its own folder (synced, then put
// in the target's place and the folder synced), so readers see the old file or the new
// one, never a part. Where the system allows, the temporary file has no name until it is
// complete, so that even a process killed outright leaves nothing; elsewhere it is
// created exclusively under a name beside the target. A symbolic link is followed: the
// file it points to is replaced in that file's folder and the link stays. A file with
// more than one hard link is refused, as a new file would part it from its other names,
// and so is a file the user may not write, as cp refuses it. What is not a regular file
// (a device, a FIFO, a name of an open descriptor such as /dev/stdout) is written
// directly. While a named temporary file exists, a signal that ends the process removes
// it first, and a file too large for the process's limit is an EFBIG error.
FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce);

// The error WriteFileAtomically would refuse path with before writing anything (a
// folder, a file with other hard links, a file the user may not write, a path that leads
// nowhere); none when it would try.
FileError RefusalToWrite(const std::string& path);

// Whether WriteFileAtomically writes path in place: a device, a FIFO, a name of an open
// descriptor, whatever their names end with.
bool WritesInPlace(const std::string& path);

// Whether bytes written to stream may be written over by seeking back: a regular file
// whose descriptor does not append, as the files WriteFileAtomically hands produce are
// (its temporary file, or a regular file reached through a descriptor's name, which it
// opens afresh); not a pipe or a device, whose bytes are gone once written.
bool CanWriteOver(std::FILE* stream);

// Writes to a stream the caller owns, such as standard output; name names it in errors.
FileError WriteToStream(std::FILE* stream, const std::string& name,
                        const std::function<FileError(std::FILE*)>& produce);

}  // namespace files
