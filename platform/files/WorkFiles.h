#pragma once

// Work files: the hidden files the program makes beside a file it writes
// (a backup, an exchange file, a private copy of a backup being restored)
// and renames into place or removes when it is done. A program that is
// killed leaves them behind; they are recognised by a name no user gives a
// file, ".velkan-work-<machine>-<process>-<6 letters>", plus the companions
// the database engine makes beside them (-journal, -wal, -shm), and removed
// once the process that made them is gone.

#include <string>
#include <vector>

namespace files {

// Makes an empty work file in `folder`, with the permissions an ordinary
// new file gets under the user's umask, after removing the stale work files
// of that folder. Answers 0 and the file's path, or the errno.
int makeWorkFile(const std::string& folder, std::string& path);

// A work-file name (or one of its companions) of this program: the name of
// the work file it belongs to, or empty for any other name.
std::string workFileOf(const std::string& name);

// True when the work file `path` (which need not exist any longer) was made
// by a process that has ended: one of this machine no longer running, or
// one of another machine not touched for a day.
bool isStaleWorkFile(const std::string& path);

// Removes the stale work files of `folder` and their companions; never a
// file of another name, nor one of a program still running. The number of
// files removed.
int removeStaleWorkFiles(const std::string& folder);

// The folders work files are made in, outside the program's own DATA and
// TEMP: a run killed while it wrote a backup, an exchange file or a PDF
// leaves its work files in the folder the user chose, which the next start
// finds only through this list. From this call on, every folder a work file
// is made in is noted in `listFile` (one folder a line) before the file is
// made. Then the folders of the list and `remembered` (the output and backup
// folders of the options) are swept of stale work files; a folder that holds
// no work file any longer leaves the list. The number of files removed.
int useWorkFolderList(const std::string& listFile, const std::vector<std::string>& remembered);

} // namespace files
