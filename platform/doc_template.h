// A document template: makes a document of one kind with its child frame and view, opens and
// names its files, and keeps the open documents of its kind.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/doc_strings.h"
#include "platform/document.h"

namespace tvl {

class ChildFrame;
class View;

class DocTemplate {
 public:
  using DocumentFactory = std::function<std::unique_ptr<Document>()>;
  using FrameFactory = std::function<ChildFrame*(DocTemplate&, Document&)>;
  using ViewFactory = std::function<View*(Document&, ChildFrame&)>;

  // `resourceId` names the document strings, the menu and the icon. Without a frame factory the
  // plain ChildFrame is used; without a view factory the placeholder view.
  DocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame = {},
              ViewFactory makeView = {});
  ~DocTemplate();
  DocTemplate(const DocTemplate&) = delete;
  DocTemplate& operator=(const DocTemplate&) = delete;

  unsigned GetResourceId() const { return resourceId_; }
  const DocStrings& Strings() const { return strings_; }
  void SetViewFactory(ViewFactory makeView) { makeView_ = std::move(makeView); }
  void SetFrameFactory(FrameFactory makeFrame) { makeFrame_ = std::move(makeFrame); }

  enum class Confidence { No, Foreign, Native, AlreadyOpen };
  // How well the template takes the file: AlreadyOpen (with the document) when one of its
  // documents has that path, Native when the file's extension is the template's (case ignored),
  // Foreign otherwise. `canonicalPath` as CanonicalDocumentPath gives it.
  Confidence MatchDocType(const std::string& canonicalPath, Document** open) const;

  // Opens the file into a new document with its frame and view (an empty path: a new document).
  // On failure the document has said why; nothing is left open and the result is nullptr.
  Document* OpenDocumentFile(const std::string& canonicalPath, bool makeVisible = true);
  // Another frame and view for an open document (Window > New Window).
  ChildFrame* CreateNewFrame(Document& doc);

  std::vector<Document*> GetDocuments() const;
  std::vector<ChildFrame*> FramesOf(const Document& doc) const;
  bool Owns(const Document& doc) const;
  // The title of a document: its file name, or the template's name and a number for a new one.
  std::string GetTitle(const Document& doc) const;
  // The command target of a document's own commands (save, save as, close).
  ICommandTarget* DocumentCommands(const Document& doc) const;

  // Closes every frame of a document without asking, and deletes the document.
  void CloseDocument(Document& doc);

 private:
  friend class ChildFrame;
  struct Open;
  Open* Find(const Document& doc) const;
  ChildFrame* MakeFrame(Document& doc, bool makeVisible);
  void OnFrameDestroyed(ChildFrame* frame);

  unsigned resourceId_;
  DocStrings strings_;
  DocumentFactory makeDocument_;
  FrameFactory makeFrame_;
  ViewFactory makeView_;
  std::vector<std::unique_ptr<Open>> open_;
  int untitledCount_ = 0;
};

}  // namespace tvl
