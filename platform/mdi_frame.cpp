#include "platform/mdi_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include "platform/application.h"
#include "platform/command_bars.h"
#include "platform/doc_template.h"
#include "platform/image_painter.h"
#include "platform/mdi_arrange.h"
#include "platform/modal_activation.h"
#include "platform/resource_types.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/status_bar.h"
#include "platform/template_dialog.h"
#include "platform/view.h"

namespace tvl {

// Remembers the control whose own prompt was last sent: the first receiver of the prompt's event,
// before it goes on to the control's parents.
class PromptSource : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StatusTip && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      if (!tip.isEmpty() && w->statusTip() == tip) control = w;
    }
    return QObject::eventFilter(watched, event);
  }
  QPointer<QWidget> control;
};

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainFrame"));
  commands_ = new CommandManager(this);
  promptSource_ = new PromptSource(this);
  qApp->installEventFilter(promptSource_);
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

  new ModalActivation(this);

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
          : TileRects(area, minimums, how == Arrangement::TileHorizontally,
                      TitleBarStep(subs.front()));
  for (qsizetype i = 0; i < subs.size(); ++i) {
    const ArrangeRect& r = rects[static_cast<std::size_t>(i)];
    subs[i]->setGeometry(r.x, r.y, r.width, r.height);
    // Tiles that share a cell cascade in it: each in front of the ones before it, so that their
    // title bars show.
    if (how != Arrangement::Cascade) subs[i]->raise();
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
  const QString q = QString::fromStdString(title);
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
    // Listeners clear what the previous window showed; the new one then shows its own.
    emit activeChildChanged(f);
    if (f) f->OnSetFocus();
  }
}

void MdiFrame::OnIdle() {
  commands_->UpdateToolbars();
  status_->UpdateLockIndicators();
  UpdateFrameTitle();
  if (MDIGetActive() == nullptr && shownMenu_ != defaultMenu_) UpdateFrameMenu();
  ClearLeftPrompt();
}

void MdiFrame::ClearLeftPrompt() {
  // A prompt belongs to the control under the pointer or to an open menu's entry. A control
  // does not always hear the pointer leave (it went while the control was hidden, covered or
  // blocked), and the prompt would stay for good.
  const QString shown = status_->Message();
  if (shown.isEmpty() || shown == status_->IdleMessage() || QApplication::activePopupWidget())
    return;
  const QWidget* control = promptSource_->control;
  if (control && control->isVisible() && control->statusTip() == shown &&
      control->rect().contains(control->mapFromGlobal(QCursor::pos())))
    return;
  status_->SetMessage({});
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

}  // namespace tvl
