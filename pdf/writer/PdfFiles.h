#pragma once

// The process-wide pool of output file numbers the writer's parts share: a
// number stands for one open binary output file, and every write goes
// through it. Failures are thrown as vb::Error with the run-time numbers the
// callers report (52 bad file number, 61 disk full, 57 device I/O error).

#include <string>
#include <string_view>

namespace PdfFiles {

// Creates the file for binary writing; it must not exist yet, so nothing is
// ever written into a file nobody asked to replace. Returns the number, or
// throws.
int openNew(const std::string& path);
void put(int fileNo, std::string_view bytes);
long position(int fileNo);
// Overwrites bytes at an earlier position, then goes on at the end.
void putAt(int fileNo, long pos, std::string_view bytes);
// Pushes buffered bytes to the file; throws when they cannot be written.
void flush(int fileNo);
// Closes the number; 0 or the run-time error number.
long close(int fileNo);

} // namespace PdfFiles
