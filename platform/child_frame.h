// The frame of one view of a document: a maximised MDI child without tabs, hosted by the main
// window (platform/mdi_frame.h).
#pragma once

#include <QMainWindow>

#include "platform/command.h"
#include "platform/document.h"

class QMdiSubWindow;

namespace tvl {

class DocTemplate;
class View;

// The frame of one view of a document, inside the main window's MDI area. It is a main window of
// its own so that panes can dock in it (the string table's type pane).
class ChildFrame : public QMainWindow, public CommandMap {
  Q_OBJECT
 public:
  ChildFrame(DocTemplate& tmpl, Document& doc);
  ~ChildFrame() override;

  DocTemplate& GetTemplate() const { return tmpl_; }
  Document& GetDocument() const { return doc_; }
  View* GetActiveView() const { return view_; }
  QMdiSubWindow* SubWindow() const { return sub_; }

  // Called once the frame exists, before its view is made; false makes the opening fail.
  virtual bool OnCreate() { return true; }
  // Shows the frame maximised and makes it the active child.
  virtual void ActivateFrame();
  // Gives the keyboard to the frame's view (the frame itself takes no keys).
  void FocusView();
  // The title: the document's title, with ":n" when the document has several windows.
  void UpdateTitle();

  // Closes the frame as the user does (asking whether to save when it shows the last view of a
  // modified document). False when the user cancelled.
  bool CloseFrame();

 protected:
  // The user is closing the frame (its close box, Ctrl+F4, the Close command); not called when
  // the program ends.
  virtual void OnClose() {}
  // The frame is about to go, whether closed by the user or at the end of the program.
  virtual void OnDestroy() {}
  // The frame has become the active document window (Ctrl+Tab, the Window menu, a click,
  // another window closed), whichever of its widgets the focus went to.
  virtual void OnSetFocus() {}

  void closeEvent(QCloseEvent* event) override;

 private:
  friend class DocTemplate;
  friend class MdiFrame;
  void SetView(View* view);
  void Destroy();

  DocTemplate& tmpl_;
  Document& doc_;
  View* view_ = nullptr;
  QMdiSubWindow* sub_ = nullptr;
  bool destroyed_ = false;
  bool endingSession_ = false;
};

}  // namespace tvl
