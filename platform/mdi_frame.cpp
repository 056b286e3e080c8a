#include "platform/mdi_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>

#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/mdi_arrange.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/command_bars.h"
#include "platform/template_dialog.h"
#include "platform/image_painter.h"
#include "platform/status_bar.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

Application* g_app = nullptr;

}  // namespace

// ---- View ---------------------------------------------------------------------------------------

View::~View() {
  if (document_) document_->RemoveObserver(this);
}

void View::Bind(Document* doc, ChildFrame* frame) {
  if (document_) document_->RemoveObserver(this);
  document_ = doc;
  frame_ = frame;
  if (document_) document_->AddObserver(this);
}

class PlaceholderView : public QWidget, public View {
 public:
  explicit PlaceholderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderView"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  QWidget* GetWidget() override { return this; }
};

View* CreatePlaceholderView(Document&, ChildFrame& frame) { return new PlaceholderView(&frame); }

// ---- ChildFrame ---------------------------------------------------------------------------------

ChildFrame::ChildFrame(DocTemplate& tmpl, Document& doc) : QMainWindow(nullptr), tmpl_(tmpl), doc_(doc) {
  setObjectName(QStringLiteral("childFrame%1").arg(tmpl.GetResourceId()));
  // Panes docked in a child frame keep their ability to float.
  setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
}

ChildFrame::~ChildFrame() { Destroy(); }

void ChildFrame::SetView(View* view) {
  view_ = view;
  view->Bind(&doc_, this);
  setCentralWidget(view->GetWidget());
}

void ChildFrame::ActivateFrame() {
  if (!sub_) return;
  // A new window opens maximised; an open one is maximised too unless the user arranged the
  // windows (cascade, tile).
  Application* app = Application::Instance();
  MdiFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!sub_->isVisible() || !main || main->KeepsChildrenMaximized()) {
    sub_->showMaximized();
  } else if (sub_->isMinimized()) {
    sub_->showNormal();
  }
  if (auto* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
  if (view_) view_->GetWidget()->setFocus();
}

void ChildFrame::UpdateTitle() {
  const auto frames = tmpl_.FramesOf(doc_);
  std::string title = tmpl_.GetTitle(doc_);
  if (frames.size() > 1) {
    const auto it = std::find(frames.begin(), frames.end(), this);
    title += ":" + std::to_string(it - frames.begin() + 1);
  }
  // The file name is the file system's bytes: shown decoded (the window list shows this too).
  const QString shown = Q(DecodeForDisplay(title));
  setWindowTitle(shown);
  if (sub_) sub_->setWindowTitle(shown);
}

bool ChildFrame::CloseFrame() { return sub_ ? sub_->close() : close(); }

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (destroyed_) {
    event->accept();
    return;
  }
  if (!endingSession_) {
    // The last window of a modified document: ask whether to save it first.
    if (tmpl_.FramesOf(doc_).size() == 1 && Application::Instance() &&
        !Application::Instance()->SaveModified(doc_)) {
      event->ignore();
      return;
    }
    OnClose();
  }
  Destroy();
  event->accept();
}

void ChildFrame::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnDestroy();
  if (view_) {
    // The document may go before the view's widget does.
    view_->Bind(nullptr, this);
  }
  tmpl_.OnFrameDestroyed(this);
}

// ---- DocTemplate --------------------------------------------------------------------------------

struct DocTemplate::Open {
  std::unique_ptr<Document> doc;
  std::string untitledTitle;
  std::vector<ChildFrame*> frames;
  CommandMap commands;
};

DocTemplate::DocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                         ViewFactory makeView)
    : resourceId_(resourceId),
      strings_(ParseDocStrings(LoadResString(resourceId))),
      makeDocument_(std::move(makeDocument)),
      makeFrame_(std::move(makeFrame)),
      makeView_(std::move(makeView)) {}

DocTemplate::~DocTemplate() = default;

DocTemplate::Open* DocTemplate::Find(const Document& doc) const {
  for (const auto& o : open_)
    if (o->doc.get() == &doc) return o.get();
  return nullptr;
}

bool DocTemplate::Owns(const Document& doc) const { return Find(doc) != nullptr; }

std::vector<Document*> DocTemplate::GetDocuments() const {
  std::vector<Document*> out;
  for (const auto& o : open_) out.push_back(o->doc.get());
  return out;
}

std::vector<ChildFrame*> DocTemplate::FramesOf(const Document& doc) const {
  const Open* o = Find(doc);
  return o ? o->frames : std::vector<ChildFrame*>{};
}

std::string DocTemplate::GetTitle(const Document& doc) const {
  if (!doc.GetPathName().empty()) return std::string(FileNameOf(doc.GetPathName()));
  const Open* o = Find(doc);
  return o ? o->untitledTitle : std::string();
}

ICommandTarget* DocTemplate::DocumentCommands(const Document& doc) const {
  Open* o = Find(doc);
  return o ? &o->commands : nullptr;
}

DocTemplate::Confidence DocTemplate::MatchDocType(const std::string& canonicalPath,
                                                  Document** open) const {
  if (open) *open = nullptr;
  for (const auto& o : open_) {
    // Documents are compared by their absolute, canonical paths, letter case counting.
    if (!canonicalPath.empty() && o->doc->GetPathName() == canonicalPath) {
      if (open) *open = o->doc.get();
      return Confidence::AlreadyOpen;
    }
  }
  if (!strings_.filterExt.empty() && EqualNoCase(ExtensionOf(canonicalPath), strings_.filterExt))
    return Confidence::Native;
  return Confidence::Foreign;
}

Document* DocTemplate::OpenDocumentFile(const std::string& canonicalPath, bool makeVisible) {
  std::unique_ptr<Document> doc = makeDocument_ ? makeDocument_() : nullptr;
  if (!doc) return nullptr;
  std::string untitled;
  if (canonicalPath.empty()) {
    if (!doc->OnNewDocument()) return nullptr;
    untitled = strings_.docName + std::to_string(++untitledCount_);
  } else {
    if (!doc->OnOpenDocument(canonicalPath)) return nullptr;
    doc->SetPathName(canonicalPath);
  }
  doc->SetModifiedFlag(false);
  auto open = std::make_unique<Open>();
  open->doc = std::move(doc);
  open->untitledTitle = std::move(untitled);
  Document* d = open->doc.get();
  Open* o = open.get();
  o->commands.On(ID_FILE_SAVE, [d] {
    if (auto* app = Application::Instance()) app->DoSave(*d, false);
  });
  o->commands.On(ID_FILE_SAVE_AS, [d] {
    if (auto* app = Application::Instance()) app->DoSave(*d, true);
  });
  o->commands.On(ID_FILE_CLOSE, [this, d] {
    auto* app = Application::Instance();
    if (app && !app->SaveModified(*d)) return;
    CloseDocument(*d);
  });
  open_.push_back(std::move(open));
  if (!MakeFrame(*d, makeVisible)) {
    // The frame could not be made: nothing stays open.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [d](const auto& p) { return p->doc.get() == d; }),
                open_.end());
    return nullptr;
  }
  if (!canonicalPath.empty()) {
    if (auto* app = Application::Instance()) app->AddToRecentFileList(canonicalPath);
  }
  return d;
}

ChildFrame* DocTemplate::CreateNewFrame(Document& doc) {
  if (!Owns(doc)) return nullptr;
  return MakeFrame(doc, true);
}

ChildFrame* DocTemplate::MakeFrame(Document& doc, bool makeVisible) {
  Application* app = Application::Instance();
  MdiFrame* main = app ? app->GetMainFrame() : nullptr;
  Open* o = Find(doc);
  if (!main || !o) return nullptr;
  ChildFrame* frame = makeFrame_ ? makeFrame_(*this, doc) : new ChildFrame(*this, doc);
  if (!frame) return nullptr;
  o->frames.push_back(frame);
  main->AddChildFrame(frame);
  if (!frame->OnCreate()) {
    frame->destroyed_ = true;  // nothing to save or tell: it never showed
    o->frames.erase(std::find(o->frames.begin(), o->frames.end(), frame));
    delete frame->SubWindow();
    return nullptr;
  }
  View* view = makeView_ ? makeView_(doc, *frame) : nullptr;
  if (!view) view = CreatePlaceholderView(doc, *frame);
  frame->SetView(view);
  view->OnInitialUpdate();
  for (ChildFrame* f : o->frames) f->UpdateTitle();
  if (makeVisible) frame->ActivateFrame();
  main->UpdateFrameMenu();
  main->UpdateFrameTitle();
  return frame;
}

void DocTemplate::OnFrameDestroyed(ChildFrame* frame) {
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    Open& o = **it;
    const auto f = std::find(o.frames.begin(), o.frames.end(), frame);
    if (f == o.frames.end()) continue;
    o.frames.erase(f);
    if (o.frames.empty()) {
      open_.erase(it);  // the last window of the document: the document goes with it
    } else {
      for (ChildFrame* other : o.frames) other->UpdateTitle();
    }
    return;
  }
}

void DocTemplate::CloseDocument(Document& doc) {
  Open* o = Find(doc);
  if (!o) return;
  const std::vector<ChildFrame*> frames = o->frames;
  for (ChildFrame* f : frames) {
    f->endingSession_ = true;
    QMdiSubWindow* sub = f->SubWindow();
    f->Destroy();
    if (sub) {
      sub->hide();
      sub->deleteLater();
    }
  }
}

// ---- MdiFrame -----------------------------------------------------------------------------------

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainFrame"));
  commands_ = new CommandManager(this);
  commands_->SetChainProvider([this] { return StandardChain(); });
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setViewMode(QMdiArea::SubWindowView);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &MdiFrame::OnSubWindowActivated);
  status_ = new StatusBar(this);
  setStatusBar(status_);
  setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks |
                 QMainWindow::AllowNestedDocks);

  // The window commands.
  auto active = [this](CommandUi& ui) { ui.enabled = MDIGetActive() != nullptr; };
  On(ID_WINDOW_NEW, [this] {
    if (ChildFrame* f = MDIGetActive()) f->GetTemplate().CreateNewFrame(f->GetDocument());
  }, active);
  On(ID_WINDOW_CASCADE, [this] { ArrangeChildren(Arrangement::Cascade); }, active);
  On(ID_WINDOW_TILE_HORZ, [this] { ArrangeChildren(Arrangement::TileHorizontally); }, active);
  On(ID_WINDOW_TILE_VERT, [this] { ArrangeChildren(Arrangement::TileVertically); }, active);
  On(ID_WINDOW_LIST, [this] { ShowWindowList(); });
  On(ID_VIEW_STATUS_BAR, [this] { status_->setVisible(!status_->isVisible()); },
     [this](CommandUi& ui) { ui.checked = status_->isVisible(); });
  On(ID_APP_EXIT, [this] { close(); });
  // Ctrl+F4 closes the active document window as its close box does. The key belongs to the
  // document windows' area, not to the accelerator table.
  auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), mdi_);
  closeChild->setObjectName(QStringLiteral("closeChildKey"));
  closeChild->setContext(Qt::WindowShortcut);
  connect(closeChild, &QShortcut::activated, this, [this] {
    if (ChildFrame* f = MDIGetActive()) f->CloseFrame();
  });

  commands_->SetMenuExpander(ID_VIEW_TOOLBARS, [this](QMenu* menu) { return BarListActions(menu); });
  // The open windows at the end of the Window menu.
  commands_->SetPopupAppender(ID_WINDOW_NEW, [this](QMenu* menu) {
    QList<QAction*> out;
    int n = 0;
    for (ChildFrame* f : ChildFrames()) {
      auto* a = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(f->windowTitle()), menu);
      a->setCheckable(true);
      a->setChecked(f == MDIGetActive());
      QPointer<ChildFrame> target = f;
      connect(a, &QAction::triggered, this, [target] {
        if (target) target->ActivateFrame();
      });
      out << a;
    }
    return out;
  });

  idle_ = new QTimer(this);
  idle_->setInterval(100);
  connect(idle_, &QTimer::timeout, this, &MdiFrame::OnIdle);
  idle_->start();
}

MdiFrame::~MdiFrame() = default;

namespace {

// The least size of a document window: its own minimum, and never less than a few lines of a
// few dozen characters below its title bar (a view need not say what it needs).
QSize UsableMinimum(const QMdiSubWindow* sub) {
  const QFontMetrics fm = sub->fontMetrics();
  const QSize usable(fm.averageCharWidth() * 32, fm.height() * 8);
  return sub->minimumSizeHint().expandedTo(sub->minimumSize()).expandedTo(usable);
}

// The height of a document window's title bar and frame: the step of a cascade.
int TitleBarStep(const QMdiSubWindow* sub) {
  QStyleOptionTitleBar option;
  option.initFrom(sub);
  return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub) +
         sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
}

}  // namespace

void MdiFrame::ArrangeChildren(Arrangement how) {
  // The cascade keeps the windows' stacking, the front one last and so in front; tiles go in
  // the order the windows were opened. Minimised windows stay where they are.
  QList<QMdiSubWindow*> subs = mdi_->subWindowList(
      how == Arrangement::Cascade ? QMdiArea::StackingOrder : QMdiArea::CreationOrder);
  subs.removeIf([](QMdiSubWindow* s) { return !s->isVisible() || s->isMinimized(); });
  if (subs.isEmpty()) return;
  arranged_ = true;
  std::vector<ArrangeSize> minimums;
  for (QMdiSubWindow* s : subs) {
    s->showNormal();
    const QSize m = UsableMinimum(s);
    minimums.push_back({m.width(), m.height()});
  }
  const QSize viewport = mdi_->viewport()->size();
  const ArrangeSize area{viewport.width(), viewport.height()};
  const std::vector<ArrangeRect> rects =
      how == Arrangement::Cascade
          ? CascadeRects(area, minimums, TitleBarStep(subs.front()))
          : TileRects(area, minimums, how == Arrangement::TileHorizontally);
  for (qsizetype i = 0; i < subs.size(); ++i) {
    const ArrangeRect& r = rects[static_cast<std::size_t>(i)];
    subs[i]->setGeometry(r.x, r.y, r.width, r.height);
  }
}

ChildFrame* MdiFrame::MDIGetActive() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  if (!sub) sub = mdi_->currentSubWindow();
  auto* f = sub ? qobject_cast<ChildFrame*>(sub->widget()) : nullptr;
  if (f && (f->destroyed_ || !sub->isVisible())) return nullptr;
  return f;
}

std::vector<ChildFrame*> MdiFrame::ChildFrames() const {
  std::vector<ChildFrame*> out;
  for (QMdiSubWindow* s : mdi_->subWindowList()) {
    auto* f = qobject_cast<ChildFrame*>(s->widget());
    if (f && !f->destroyed_ && s->isVisible()) out.push_back(f);
  }
  return out;
}

CommandChain MdiFrame::StandardChain() {
  CommandChain chain;
  if (ChildFrame* f = MDIGetActive()) {
    if (View* v = f->GetActiveView()) chain.push_back(v);
    Document& doc = f->GetDocument();
    chain.push_back(dynamic_cast<ICommandTarget*>(&doc));
    chain.push_back(f->GetTemplate().DocumentCommands(doc));
    chain.push_back(f);
  }
  chain.push_back(this);
  chain.push_back(Application::Instance());
  return chain;
}

void MdiFrame::AddChildFrame(ChildFrame* frame) {
  auto* sub = new QMdiSubWindow(mdi_);
  sub->setWidget(frame);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(ImageIcon(frame->GetTemplate().GetResourceId()));
  sub->setObjectName(QStringLiteral("subWindow"));
  mdi_->addSubWindow(sub);
  frame->sub_ = sub;
  // Ctrl+F4 has one owner on every keyboard scheme, the document area's key: the window's own
  // Close entry carries it on some schemes only, and with two owners neither would act.
  const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
  for (QAction* a : sub->actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    if (keys.removeAll(ctrlF4) > 0) a->setShortcuts(keys);
  }
  // A window the user maximises ends the arrangement: the others follow it again.
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates, Qt::WindowStates now) {
            if (now & Qt::WindowMaximized) arranged_ = false;
          });
}

void MdiFrame::SetDefaultMenu(unsigned menuId) {
  defaultMenu_ = menuId;
  UpdateFrameMenu();
}

void MdiFrame::UpdateFrameMenu() {
  ChildFrame* f = MDIGetActive();
  const unsigned id = f ? f->GetTemplate().GetResourceId() : defaultMenu_;
  if (id == shownMenu_) return;
  const MenuResource* menu = FindMenuResource(id);
  if (!menu) menu = FindMenuResource(defaultMenu_);
  if (!menu) return;
  shownMenu_ = id;
  commands_->FillMenuBar(menuBar(), *menu);
}

void MdiFrame::UpdateFrameTitle() {
  // The document's name joins the title while its window is not maximised; a maximised child
  // adds its own name in brackets (the MDI area does that).
  std::string title = LoadResString(IDS_MAINFRAME_TITLE);
  ChildFrame* f = MDIGetActive();
  if (f && !f->SubWindow()->isMaximized()) title += " - " + f->windowTitle().toStdString();
  const QString q = Q(title);
  if (q == baseTitle_) return;
  baseTitle_ = q;
  setWindowTitle(q);
}

void MdiFrame::OnSubWindowActivated(QMdiSubWindow* sub) {
  // Document windows stay maximised whichever way one becomes active (another one closed, the
  // Window menu, Ctrl+Tab), unless the user arranged them.
  auto* frame = sub ? qobject_cast<ChildFrame*>(sub->widget()) : nullptr;
  if (frame && !frame->destroyed_ && !arranged_ && sub->isVisible() && !sub->isMaximized())
    sub->showMaximized();
  ChildFrame* f = MDIGetActive();
  UpdateFrameMenu();
  UpdateFrameTitle();
  if (f != lastActive_) {
    lastActive_ = f;
    if (f) f->OnSetFocus();
    emit activeChildChanged(f);
  }
}

void MdiFrame::OnIdle() {
  commands_->UpdateToolbars();
  status_->UpdateLockIndicators();
  UpdateFrameTitle();
  if (MDIGetActive() == nullptr && shownMenu_ != defaultMenu_) UpdateFrameMenu();
}

void MdiFrame::RegisterBar(QWidget* bar) { bars_.emplace_back(bar); }

QList<QAction*> MdiFrame::BarListActions(QObject* parent) {
  QList<QAction*> out;
  for (const auto& bar : bars_) {
    if (!bar) continue;
    auto* a = new QAction(bar->windowTitle(), parent);
    a->setCheckable(true);
    a->setChecked(bar->isVisible());
    QPointer<QWidget> target = bar;
    connect(a, &QAction::triggered, this, [target](bool) {
      if (target) target->setVisible(!target->isVisible());
    });
    out << a;
  }
  return out;
}

QMenu* MdiFrame::createPopupMenu() {
  auto* menu = new QMenu(this);
  for (QAction* a : BarListActions(menu)) menu->addAction(a);
  return menu;
}

bool MdiFrame::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    status_->SetMessage(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void MdiFrame::closeEvent(QCloseEvent* e) {
  Application* app = Application::Instance();
  if (app && !app->SaveAllModified()) {
    e->ignore();
    return;
  }
  OnClose();
  if (app) app->CloseAllDocuments();
  e->accept();
}

void MdiFrame::ShowWindowList() {
  const DialogTemplate* tmpl = FindDialogTemplate(IDD_WINDOW_LIST);
  if (!tmpl) return;

  class WindowListDialog : public TemplateDialog {
   public:
    WindowListDialog(const DialogTemplate& t, MdiFrame* main) : TemplateDialog(t, main), main_(main) {
      Fill();
    }

   protected:
    void OnCommand(int id) override {
      const auto chosen = Selected();
      if (id == IDC_WINDOW_ACTIVATE) {
        if (!chosen.empty() && chosen.front()) chosen.front()->ActivateFrame();
        EndDialog(1);
      } else if (id == IDC_WINDOW_SAVE) {
        for (const auto& f : chosen)
          if (f && Application::Instance()) Application::Instance()->DoSave(f->GetDocument(), false);
      } else if (id == IDC_WINDOW_CLOSE) {
        for (const auto& f : chosen)
          if (f) f->CloseFrame();
        Fill();
      }
    }

   private:
    void Fill() {
      auto* list = ControlAs<QListWidget>(IDC_WINDOW_LIST);
      list->clear();
      frames_.clear();
      for (ChildFrame* f : main_->ChildFrames()) {
        frames_.emplace_back(f);
        list->addItem(f->windowTitle());
        if (f == main_->MDIGetActive()) list->item(list->count() - 1)->setSelected(true);
      }
    }
    std::vector<QPointer<ChildFrame>> Selected() const {
      std::vector<QPointer<ChildFrame>> out;
      auto* list = ControlAs<QListWidget>(IDC_WINDOW_LIST);
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(frames_[static_cast<std::size_t>(i)]);
      return out;
    }
    MdiFrame* main_;
    std::vector<QPointer<ChildFrame>> frames_;
  };

  WindowListDialog dlg(*tmpl, this);
  dlg.DoModal();
}

// ---- Application ------------------------------------------------------------------------------

Application::Application() { g_app = this; }

Application::~Application() {
  if (g_app == this) g_app = nullptr;
}

Application* Application::Instance() { return g_app; }

void Application::AddDocTemplate(std::unique_ptr<DocTemplate> tmpl) {
  templates_.push_back(std::move(tmpl));
}

DocTemplate* Application::TemplateOf(const Document& doc) const {
  for (const auto& t : templates_)
    if (t->Owns(doc)) return t.get();
  return nullptr;
}

Document* Application::OpenDocumentFile(const std::string& path) {
  return DocManagerOpenDocumentFile(path);
}

Document* Application::DocManagerOpenDocumentFile(const std::string& path) {
  const std::string canonical = CanonicalDocumentPath(path);
  if (canonical.empty() || templates_.empty()) return nullptr;
  DocTemplate* best = nullptr;
  auto bestConfidence = DocTemplate::Confidence::No;
  for (const auto& t : templates_) {
    Document* open = nullptr;
    const auto c = t->MatchDocType(canonical, &open);
    if (c == DocTemplate::Confidence::AlreadyOpen) {
      const auto frames = t->FramesOf(*open);
      if (!frames.empty()) frames.front()->ActivateFrame();
      if (mainFrame_) mainFrame_->activateWindow();
      return open;
    }
    if (c > bestConfidence) {
      bestConfidence = c;
      best = t.get();
    }
  }
  return best ? best->OpenDocumentFile(canonical) : nullptr;
}

void Application::OnFileNew() {
  if (templates_.empty()) return;
  DocTemplate* chosen = templates_.front().get();
  if (templates_.size() > 1) {
    std::vector<DocTemplate*> list;
    for (const auto& t : templates_) list.push_back(t.get());
    if (chooseNewTemplate) {
      chosen = chooseNewTemplate(list);
    } else {
      chosen = nullptr;
      const DialogTemplate* tmpl = FindDialogTemplate(IDD_NEW_TYPE);
      if (!tmpl) return;
      TemplateDialog dlg(*tmpl, mainFrame_);
      auto* box = dlg.ControlAs<QListWidget>(IDC_NEW_TYPE_LIST);
      for (DocTemplate* t : list) box->addItem(Q(t->Strings().fileNewName));
      box->setCurrentRow(0);
      QObject::connect(box, &QListWidget::itemDoubleClicked, &dlg, [&dlg] { dlg.EndDialog(1); });
      if (dlg.DoModal() == 1 && box->currentRow() >= 0)
        chosen = list[static_cast<std::size_t>(box->currentRow())];
    }
  }
  if (chosen) chosen->OpenDocumentFile({});
}

namespace {

std::string OpenFilter(const std::vector<std::unique_ptr<DocTemplate>>& templates) {
  std::string filter;
  for (const auto& t : templates) {
    const DocStrings& s = t->Strings();
    if (s.filterName.empty() || s.filterExt.empty()) continue;
    filter += s.filterName + "|*" + s.filterExt + "|";
  }
  filter += LoadResString(IDS_ALL_FILES_FILTER) + "|*.*||";
  return filter;
}

}  // namespace

void Application::OnFileOpen() {
  FileDialogRequest req;
  req.kind = FileDialogRequest::Kind::Open;
  req.title = LoadResString(IDS_OPEN_TITLE);
  req.filter = OpenFilter(templates_);
  const auto chosen = FileDialogs().Run(req);
  if (chosen && !chosen->empty()) OpenDocumentFile(*chosen);
}

bool Application::DoSave(Document& doc, bool saveAs) {
  DocTemplate* tmpl = TemplateOf(doc);
  std::string path = doc.GetPathName();
  if (saveAs || path.empty()) {
    FileDialogRequest req;
    req.kind = FileDialogRequest::Kind::Save;
    req.title = LoadResString(IDS_SAVE_AS_TITLE);
    std::string filter;
    if (tmpl && !tmpl->Strings().filterName.empty())
      filter = tmpl->Strings().filterName + "|*" + tmpl->Strings().filterExt + "|";
    req.filter = filter + LoadResString(IDS_ALL_FILES_FILTER) + "|*.*||";
    if (tmpl && !tmpl->Strings().filterExt.empty())
      req.defaultExt = tmpl->Strings().filterExt.substr(1);
    req.initialPath = path.empty() && tmpl ? tmpl->GetTitle(doc) + tmpl->Strings().filterExt : path;
    const auto chosen = FileDialogs().Run(req);
    if (!chosen || chosen->empty()) return false;
    path = CanonicalDocumentPath(*chosen);
  }
  if (!doc.OnSaveDocument(path)) return false;
  doc.SetPathName(path);
  doc.SetModifiedFlag(false);
  AddToRecentFileList(path);
  if (tmpl)
    for (ChildFrame* f : tmpl->FramesOf(doc)) f->UpdateTitle();
  if (mainFrame_) mainFrame_->UpdateFrameTitle();
  return true;
}

bool Application::SaveModified(Document& doc) {
  if (!doc.IsModified()) return true;
  DocTemplate* tmpl = TemplateOf(doc);
  const std::string name = tmpl ? tmpl->GetTitle(doc) : doc.GetTitle();
  switch (AppMessageBox(Format(LoadResString(IDS_ASK_TO_SAVE), DecodeForDisplay(name)),
                        MbIcon::Warning, MbButtons::YesNoCancel)) {
    case MbAnswer::Yes:
      return DoSave(doc, false);
    case MbAnswer::No:
      return true;
    default:
      return false;
  }
}

bool Application::SaveAllModified() {
  for (const auto& t : templates_)
    for (Document* d : t->GetDocuments())
      if (!SaveModified(*d)) return false;
  return true;
}

void Application::CloseAllDocuments() {
  for (const auto& t : templates_)
    for (Document* d : t->GetDocuments()) t->CloseDocument(*d);
}

}  // namespace tvl
