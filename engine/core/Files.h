#pragma once
// Reading and writing files named by the user (command-line values, scripts): bounded reads, and checks that a
// file can be written before the program commits to a run that needs it.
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
};

}  // namespace eng
