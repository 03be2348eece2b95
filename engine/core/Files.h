#pragma once
// Reading and writing files named by the user (command-line values, scripts): bounded reads, and checks that a
// file can be written before the program commits to a run that needs it. And the player's private files: folders
// and files only their owner may read.
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

class Files {
 public:
  // The whole content of the regular file `path`, or nullopt with the reason in `error` ("cannot open ...",
  // "... is a folder, not a file", "... is not a regular file", "... is larger than 4 MiB"). Anything that is
  // not a regular file (a FIFO, a device, a socket) is refused without being waited on: it is opened without
  // blocking and looked at before a byte is read. Never reads more than `maxBytes` + 1 bytes.
  static std::optional<std::string> ReadLimited(const std::string& path, std::size_t maxBytes,
                                                std::string* error = nullptr);
  // "" when `path` can be opened for writing (an existing file is left as it is; a file created by the check is
  // removed again), else the reason: "cannot write <path>: <why>". A folder cannot be written as a file.
  static std::string WriteProblem(const std::string& path);
  // "" when `path` is a folder that can be listed, else the reason ("no such folder", "not a folder", or what
  // the system says, e.g. for a link that loops).
  static std::string FolderProblem(const std::string& path);

  // Makes the regular file `path` its owner's only: it loses every permission of its group and of others (a
  // file an earlier build left 0644 becomes 0600; one made read-only stays read-only). With `create`, a missing
  // file is made, empty and 0600; a create that fails is no fault here (the one who opens the file next says
  // why), and without `create` a missing file is none either. A link and anything that is not a regular file
  // are left as they are, never followed. "" when done or nothing was to do, else why the mode could not be
  // changed ("cannot make <path> private: ...").
  static std::string MakePrivate(const std::string& path, bool create = false);
  // The same for the file open as `fd`, named `path` in the reason.
  static std::string MakePrivate(int fd, const std::string& path);
  // Creates the folder `path` and the missing folders above it. Each folder made here is its owner's only: 0700
  // under any umask, 000 included (one that takes the owner's own permissions narrows it further). A folder that
  // exists keeps its mode, unless `private`
  // asks that it lose the permissions of its group and of others too (0755 becomes 0700). "" when the folder is
  // there (and, asked to, private), else the reason ("cannot create folder <path>: ...").
  static std::string MakeFolder(const std::string& path, bool makePrivate = false);
};

}  // namespace eng
