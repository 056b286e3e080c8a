// The file dialogs and the folder picker behind a small interface: the program installs one that
// shows real dialogs, tests install a scripted stand-in, so nothing ever waits on a modal window.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tvl {

struct FileDialogRequest {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  std::string title;
  // "desc|pattern|desc|pattern||" (empty for the folder picker). Extensions match without
  // regard to case; the texts stay as given.
  std::string filter;
  int filterIndex = 0;        // the entry selected at first
  std::string initialPath;    // a file name, a path, or (folder picker) the folder selected first
  std::string defaultExt;     // added to a typed name without extension (Save)
  bool operator==(const FileDialogRequest&) const = default;
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // The chosen path (a file, or for Kind::Folder a folder), or nothing when cancelled.
  virtual std::optional<std::string> Run(const FileDialogRequest& request) = 0;
};

// The installed service; by default one that cancels every dialog.
IFileDialogs& FileDialogs();
// Installs a service (nullptr restores the default). The caller keeps ownership.
void SetFileDialogs(IFileDialogs* dialogs);

// Records every request and answers from a script; an empty script cancels.
class ScriptedFileDialogs : public IFileDialogs {
 public:
  std::optional<std::string> Run(const FileDialogRequest& request) override;

  std::vector<FileDialogRequest> requests;
  std::deque<std::optional<std::string>> answers;
};

// Installs a service for the lifetime of the object (tests).
class ScopedFileDialogs {
 public:
  explicit ScopedFileDialogs(IFileDialogs* dialogs);
  ~ScopedFileDialogs();
  ScopedFileDialogs(const ScopedFileDialogs&) = delete;
  ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

 private:
  IFileDialogs* previous_;
};

}  // namespace tvl
