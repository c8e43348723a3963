#pragma once

#include <string>

// Whole-file operations on names: putting a new file in place complete or
// not at all, removing one, and telling a folder. Failures are StreamError
// with the user's text.
namespace platform {

// Gives the file `from` the name `to` in one step, within one file system.
// With `replace`, a file already named `to` is replaced; without it, an
// existing `to` is left alone and the rename fails ("Cannot create file
// "<to>". File exists").
void renameFile(const std::string &from, const std::string &to, bool replace);

// Forces the folder's entries (a rename into it) to storage. A file system
// that cannot sync folders is taken at its word.
void syncFolder(const std::string &folder);

// Removes the file `path`; a file that is already gone is not an error.
// Throws StreamError (cannotRemoveText) when the file stays.
void removeFile(const std::string &path);

// True when `path` names a folder (a link to one included); false for
// anything else, and for a name that names nothing.
bool isFolder(const std::string &path);

// What the name `path` itself stands for, a link not followed: nothing (or
// nothing that can be told: the open that comes next says why), a regular
// file, or anything else (a folder, a link, a device).
enum class NameHolds { Nothing, RegularFile, Other };
NameHolds whatNameHolds(const std::string &path);

} // namespace platform
