// A view shows a document inside a child frame, and is a command target: commands go view ->
// document -> child frame -> main frame -> application.
#pragma once

#include "platform/command.h"
#include "platform/document.h"

class QWidget;

namespace tvl {

class ChildFrame;
class DocTemplate;

// A view shows a document inside a child frame. A concrete view is a widget that also derives
// from View; it registers its command handlers in its CommandMap.
class View : public CommandMap, public DocumentObserver {
 public:
  View() = default;
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  virtual QWidget* GetWidget() = 0;
  Document* GetDocument() const { return document_; }
  ChildFrame* GetParentFrame() const { return frame_; }

  // Once the view is in its frame and bound to its document, before it is shown.
  virtual void OnInitialUpdate() {}
  // The document changed (DocumentObserver).
  void OnDocumentChanged(Document& doc, int hint) override {}

 private:
  friend class DocTemplate;
  friend class ChildFrame;
  void Bind(Document* doc, ChildFrame* frame);

  Document* document_ = nullptr;
  ChildFrame* frame_ = nullptr;
};

// The view of a document whose own view does not exist yet: an empty pane.
class PlaceholderView;
View* CreatePlaceholderView(Document& doc, ChildFrame& frame);

}  // namespace tvl
