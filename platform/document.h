// What every document of the program shares, in place of the framework's document class: its
// path, its modified mark, loading and saving, and the views that show it. The Qt side (document
// templates, frames, views) holds documents through this interface; the documents themselves are
// core classes.
#pragma once

#include <string>
#include <vector>

namespace tvl {

class Document;

// A view of a document: told when the document changed. `hint` is the document's own code
// (0 = everything may have changed).
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void OnDocumentChanged(Document& doc, int hint) = 0;
};

class Document {
 public:
  Document() = default;
  virtual ~Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // A new, empty document (File New). Returns false when it cannot be made.
  virtual bool OnNewDocument() { return true; }
  // Loads the file. On failure the document shows its own message, holds nothing of the file and
  // returns false.
  virtual bool OnOpenDocument(const std::string& path) = 0;
  // Saves to the file (through a temporary file and a rename). On failure the old file is kept,
  // the document says why, and the result is false.
  virtual bool OnSaveDocument(const std::string& path) = 0;

  const std::string& GetPathName() const { return path_; }
  void SetPathName(const std::string& path) { path_ = path; }
  // The file name without its folder, or the given default for an unsaved document.
  std::string GetTitle(const std::string& untitled = "Untitled") const;

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);
  // Tells every observer that the document changed.
  void UpdateAllViews(int hint = 0);

 private:
  std::string path_;
  bool modified_ = false;
  std::vector<DocumentObserver*> observers_;
};

}  // namespace tvl
