// Documents in windows: the application (document templates, open, new, save, close), the
// templates that make a document with its child frame and view, the child frames (maximised MDI
// children without tabs) and the main window that hosts them. Each of these, and every view, is
// a command target; commands go view -> document -> child frame -> main frame -> application.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/doc_strings.h"
#include "platform/document.h"

class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace tvl {

class Application;
class ChildFrame;
class CommandManager;
class DocTemplate;
class MdiFrame;
class StatusBar;

// ---- Views ------------------------------------------------------------------------------------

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

// ---- Child frames -----------------------------------------------------------------------------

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

// ---- Document templates -----------------------------------------------------------------------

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

// ---- The main window --------------------------------------------------------------------------

// The main window: the MDI area, the menus and toolbars built from res/ through the command
// manager, the status bar, the docking panes and the window commands (new window, cascade, tile,
// window list, status bar, exit).
class MdiFrame : public QMainWindow, public CommandMap {
  Q_OBJECT
 public:
  explicit MdiFrame(QWidget* parent = nullptr);
  ~MdiFrame() override;

  QMdiArea* MdiArea() const { return mdi_; }
  CommandManager& Commands() const { return *commands_; }
  StatusBar* GetStatusBar() const { return status_; }

  ChildFrame* MDIGetActive() const;
  std::vector<ChildFrame*> ChildFrames() const;
  // The standard command chain of the moment.
  CommandChain StandardChain();

  // The menu resource shown while no document is active.
  void SetDefaultMenu(unsigned menuId);
  // Shows the menu of the active document's template (or the default menu).
  void UpdateFrameMenu();
  // The title: string 128, with the active document's name while its window is not maximised
  // (a maximised child shows its name in brackets after the title).
  void UpdateFrameTitle();
  // Brings toolbars, controls and the status bar's lock panes up to date (done while idle).
  void OnIdle();

  // The docking panes and toolbars, in the order the pane list shows them.
  void RegisterBar(QWidget* bar);
  const std::vector<QPointer<QWidget>>& Bars() const { return bars_; }
  // The pane list: one checkable entry per registered bar (shows or hides it).
  QList<QAction*> BarListActions(QObject* parent);
  // The docking area's context menu (QMainWindow's popup menu): the pane list.
  QMenu* createPopupMenu() override;

  // Adds a child frame to the MDI area (maximised).
  void AddChildFrame(ChildFrame* frame);
  // Window > Cascade, Tile Horizontally, Tile Vertically: every document window not minimised
  // gets a usable size (at least its minimum, and a share of the area).
  enum class Arrangement { Cascade, TileHorizontally, TileVertically };
  void ArrangeChildren(Arrangement how);
  // Whether a document window that becomes active is maximised: until the user cascades or
  // tiles the windows, and again once he maximises one.
  bool KeepsChildrenMaximized() const { return !arranged_; }

 signals:
  void activeChildChanged(tvl::ChildFrame* frame);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // The main window is closing, after the documents agreed: save state here.
  virtual void OnClose() {}

 private:
  void OnSubWindowActivated(QMdiSubWindow* sub);
  void ShowWindowList();

  QMdiArea* mdi_ = nullptr;
  CommandManager* commands_ = nullptr;
  StatusBar* status_ = nullptr;
  QTimer* idle_ = nullptr;
  unsigned defaultMenu_ = 0;
  unsigned shownMenu_ = 0;
  std::vector<QPointer<QWidget>> bars_;
  QPointer<ChildFrame> lastActive_;
  QString baseTitle_;
  bool arranged_ = false;
};

// ---- The application --------------------------------------------------------------------------

class Application : public CommandMap {
 public:
  Application();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application object (nullptr outside its lifetime).
  static Application* Instance();

  void AddDocTemplate(std::unique_ptr<DocTemplate> tmpl);
  const std::vector<std::unique_ptr<DocTemplate>>& Templates() const { return templates_; }
  DocTemplate* TemplateOf(const Document& doc) const;

  MdiFrame* GetMainFrame() const { return mainFrame_; }
  void SetMainFrame(MdiFrame* frame) { mainFrame_ = frame; }

  // Opens a file through the templates: the already open document is activated; otherwise the
  // template whose extension matches, else the first template, opens it. nullptr on failure.
  virtual Document* OpenDocumentFile(const std::string& path);
  Document* DocManagerOpenDocumentFile(const std::string& path);

  // File New: the document-type dialog when there are several templates.
  void OnFileNew();
  // File Open: the open dialog with every template's filter and the all-files filter.
  void OnFileOpen();

  // Save, with the save-as dialog for a new document or when asked. False when cancelled or
  // failed.
  bool DoSave(Document& doc, bool saveAs);
  // Asks whether to save a modified document: true to go on closing it.
  bool SaveModified(Document& doc);
  // Asks about every modified document; false when the user cancelled.
  virtual bool SaveAllModified();
  // Closes every document without asking.
  void CloseAllDocuments();

  // A document was opened or saved under a path.
  virtual void AddToRecentFileList(const std::string& path) {}

  // Chooses a template for File New; tests replace the dialog. nullptr: cancelled.
  std::function<DocTemplate*(const std::vector<DocTemplate*>&)> chooseNewTemplate;

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
  MdiFrame* mainFrame_ = nullptr;
};

}  // namespace tvl
