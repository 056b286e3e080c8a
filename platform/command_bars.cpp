/*
 * Builds Qt menus, toolbars, shortcuts and toolbar controls whose actions carry a command id in
 * their data, and ties them to the command chain. Actions made here call Execute when triggered,
 * which puts an optional owner before the chain the provider returns. State comes back through
 * Query: for a menu as it is about to show, and for toolbars and registered controls when
 * UpdateToolbars runs. Menus keep their owner in a dynamic property, and entries added at opening
 * are marked so that the next opening removes them. A process-wide manager pointer lets toolbar
 * controls and the drag code reach the manager.
 */
#include "platform/command_bars.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QShortcut>
#include <QWidgetAction>
#include <algorithm>
#include <set>

#include "platform/text.h"
#include "platform/image_painter.h"
#include "platform/resource_types.h"
#include "platform/resources.h"

namespace tvl {
namespace {

// The manager Instance returns: the first one constructed, or the one that last called
// SetChainProvider. It is cleared only when that manager is destroyed.
CommandManager* g_instance = nullptr;

constexpr const char* kOwnerProperty = "tvlOwner";
constexpr const char* kExpandedProperty = "tvlExpanded";

// Reads back the owner pointer FillMenu stored as an integer; a menu without the property yields
// 0, a null owner, so only the standard chain is used.
ICommandTarget* OwnerOf(const QObject* o) {
  return reinterpret_cast<ICommandTarget*>(o->property(kOwnerProperty).value<quintptr>());
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CommandManager::CommandManager(QObject* parent) : QObject(parent) {
  if (!g_instance) g_instance = this;
}

CommandManager::~CommandManager() {
  if (g_instance == this) g_instance = nullptr;
}

CommandManager* CommandManager::Instance() { return g_instance; }

void CommandManager::SetChainProvider(std::function<CommandChain()> provider) {
  chain_ = std::move(provider);
  g_instance = this;  // the main window's manager is the one its code looks things up in
}

// The owner is asked first. If it also appears in the provider's chain, RouteCommand and
// QueryCommand drop the repeat, so it is asked once.
CommandChain CommandManager::Chain(ICommandTarget* owner) const {
  CommandChain chain;
  if (owner) chain.push_back(owner);
  if (chain_) {
    const CommandChain rest = chain_();
    chain.insert(chain.end(), rest.begin(), rest.end());
  }
  return chain;
}

bool CommandManager::Execute(unsigned id, int code, ICommandTarget* owner) {
  const bool handled = RouteCommand(Chain(owner), id, code);
  // Emitted after the handler returns, and also when nothing handled the command.
  emit commandExecuted(id, code, handled);
  return handled;
}

CommandUi CommandManager::Query(unsigned id, ICommandTarget* owner) const {
  return QueryCommand(Chain(owner), id);
}

unsigned CommandManager::CommandOf(const QAction* action) {
  // Actions without data (separators, submenu actions) and widget actions given 0 by
  // ReplaceToolbarButton yield 0.
  return action ? action->data().toUInt() : 0;
}

QAction* CommandManager::CreateCommandAction(unsigned id, const QString& text, QObject* parent,
                                             ICommandTarget* owner) {
  // The owner pointer is captured in the trigger lambda, so the owner must outlive the action.
  auto* a = new QAction(text, parent);
  a->setData(id);
  a->setIcon(ImageIcon(id));
  a->setIconVisibleInMenu(false);
  const CommandPrompt prompt = LoadCommandPrompt(id);
  a->setStatusTip(Q(prompt.prompt));
  // A string with no tooltip part falls back to the menu text, e.g. "&Open...\tCtrl+O" gives
  // "Open...".
  a->setToolTip(prompt.tooltip.empty() ? Q(PlainMenuText(text.toStdString()))
                                       : Q(prompt.tooltip));
  connect(a, &QAction::triggered, this, [this, id, owner] { Execute(id, kCodeCommand, owner); });
  return a;
}

void CommandManager::ApplyState(QAction* action, const CommandUi& ui) {
  // Each setter runs only when the state differs, so the idle refresh leaves unchanged actions
  // alone.
  if (action->isEnabled() != ui.enabled) action->setEnabled(ui.enabled);
  // Only a checked command shows a check mark (or a pressed button).
  if (ui.checked) {
    action->setCheckable(true);
    if (!action->isChecked()) action->setChecked(true);
  } else if (action->isCheckable()) {
    action->setChecked(false);
    action->setCheckable(false);
  }
}

// ---- Menus --------------------------------------------------------------------------------

void CommandManager::FillMenuBar(QMenuBar* bar, const MenuResource& menu) {
  // Only top-level popups become bar menus; commands or separators at the top level of the
  // resource are skipped. Bar menus get a null owner.
  bar->clear();
  for (const MenuItem& item : menu.items) {
    if (item.kind != MenuItem::Kind::Popup) continue;
    QMenu* sub = bar->addMenu(Q(item.text));
    FillMenu(sub, item.items, nullptr);
  }
}

void CommandManager::FillMenu(QMenu* menu, const std::vector<MenuItem>& items,
                              ICommandTarget* owner) {
  // Stored on every menu and submenu, since UpdateMenu reads the owner from the menu being shown.
  menu->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(owner)));
  menu->setToolTipsVisible(false);
  // The flag keeps a menu that is filled twice from connecting aboutToShow twice, which would
  // expand and update it twice per opening.
  if (!menu->property("tvlPrepared").toBool()) {
    menu->setProperty("tvlPrepared", true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      ExpandPlaceholders(menu);
      UpdateMenu(menu);
    });
  }
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::Popup: {
        QMenu* sub = menu->addMenu(Q(item.text));
        FillMenu(sub, item.items, owner);
        break;
      }
      case MenuItem::Kind::Command:
        menu->addAction(CreateCommandAction(item.id, Q(item.text), menu, owner));
        break;
    }
  }
}

// The menu belongs to `parent` and is not deleted here; ShowContextMenu adds deletion on close.
QMenu* CommandManager::CreatePopupMenu(unsigned menuId, QWidget* parent, ICommandTarget* owner) {
  const MenuResource* res = FindMenuResource(menuId);
  if (!res) return nullptr;
  auto* menu = new QMenu(parent);
  FillMenu(menu, res->items, owner);
  return menu;
}

QMenu* CommandManager::ShowContextMenu(unsigned menuId, const QPoint& globalPos, QWidget* parent,
                                       ICommandTarget* owner) {
  QMenu* menu = CreatePopupMenu(menuId, parent, owner);
  if (!menu) return nullptr;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPos);
  return menu;
}

void CommandManager::SetMenuExpander(unsigned placeholderId, Expander expander) {
  expanders_[placeholderId] = std::move(expander);
}

void CommandManager::SetPopupAppender(unsigned memberId, Expander expander) {
  appenders_[memberId] = std::move(expander);
}

// Runs each time the menu is about to show. deleteLater keeps the removed entries alive until
// control returns to the event loop.
void CommandManager::ExpandPlaceholders(QMenu* menu) {
  // Drop what the last opening added.
  for (QAction* a : menu->actions()) {
    if (a->property(kExpandedProperty).toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  }
  // Placeholders are matched by command id; new entries go just before the placeholder, which is
  // hidden when any were added. Submenu actions are never expanded.
  for (QAction* a : menu->actions()) {
    const auto it = expanders_.find(CommandOf(a));
    if (it == expanders_.end() || a->menu()) continue;
    const QList<QAction*> added = it->second(menu);
    for (QAction* n : added) {
      n->setProperty(kExpandedProperty, true);
      menu->insertAction(a, n);
    }
    // Without entries the placeholder stays, disabled (its update finds no handler).
    a->setVisible(added.isEmpty());
  }
  // For each appender whose member command is in this menu, a marked separator and the new entries
  // go at the end; nothing added means no separator. The action list is read again for each
  // appender, since earlier ones may have added entries.
  for (const auto& [memberId, appender] : appenders_) {
    const QList<QAction*> actions = menu->actions();
    const bool member = std::any_of(actions.begin(), actions.end(),
                                    [id = memberId](QAction* a) { return CommandOf(a) == id; });
    if (!member) continue;
    const QList<QAction*> added = appender(menu);
    if (!added.isEmpty()) {
      QAction* sep = menu->addSeparator();
      sep->setProperty(kExpandedProperty, true);
    }
    for (QAction* n : added) {
      n->setProperty(kExpandedProperty, true);
      menu->addAction(n);
    }
  }
}

void CommandManager::UpdateMenu(QMenu* menu) {
  // Every query gets the owner FillMenu stored, so a context menu's entries are judged with its
  // window first.
  ICommandTarget* owner = OwnerOf(menu);
  for (QAction* a : menu->actions()) {
    const unsigned id = CommandOf(a);
    // Separators, submenus and entries that are no commands (the pane list) keep their state.
    if (id == 0 || a->isSeparator() || a->menu() || !a->isVisible()) continue;
    ApplyState(a, Query(id, owner));
  }
}

// ---- Toolbars -----------------------------------------------------------------------------

QToolBar* CommandManager::CreateToolBar(const ToolbarResource& bar, const QString& title,
                                        QWidget* parent) {
  // The icon is one pixel narrower than the resource's button, e.g. a 16x15 button gives QSize(15,
  // 15).
  auto* tb = new QToolBar(title, parent);
  tb->setObjectName(QStringLiteral("toolbar%1").arg(bar.id));
  tb->setIconSize(QSize(bar.buttonWidth - 1, bar.buttonHeight));
  tb->setProperty("tvlResourceId", bar.id);
  for (unsigned id : bar.buttons) {
    if (id == 0) {
      tb->addSeparator();
      continue;
    }
    // A button's text is the tooltip part of its command's string; no owner is given, so buttons
    // use the standard chain.
    tb->addAction(CreateCommandAction(id, Q(LoadCommandPrompt(id).tooltip), tb));
  }
  // A deleted toolbar leaves a null entry here, which UpdateToolbars skips.
  toolbars_.emplace_back(tb);
  AllowButtonDrags(tb);
  return tb;
}

// ---- Moving buttons with Alt and the mouse --------------------------------------------------

namespace {

constexpr const char* kButtonMime = "application/x-tvl-toolbar-button";
// The drag in progress is kept here because whichever toolbar receives the drop sees it in its own
// filter; QPointer nulls either one if it is deleted meanwhile.
QPointer<QAction> g_draggedButton;
QPointer<QToolBar> g_dragSource;

}  // namespace

// The toolbar is filtered for drag-and-drop events, and each command button's widget for
// Alt-presses; separators and controls carrying 0 get no filter.
void CommandManager::AllowButtonDrags(QToolBar* bar) {
  bar->setAcceptDrops(true);
  bar->installEventFilter(this);
  for (QAction* a : bar->actions()) {
    if (QWidget* w = bar->widgetForAction(a); w && CommandOf(a)) w->installEventFilter(this);
  }
}

void CommandManager::MoveToolbarButton(QAction* button, QToolBar* from, QToolBar* to,
                                       QAction* before) {
  // Dropping a button onto itself changes nothing.
  if (!button || !from || !to || button == before) return;
  from->removeAction(button);
  to->insertAction(before, button);
  // The button widget that `to` made for the action needs the Alt-press filter again; this
  // function is static, so it uses Instance.
  if (auto* m = Instance()) {
    if (QWidget* w = to->widgetForAction(button)) w->installEventFilter(m);
  }
}

bool CommandManager::eventFilter(QObject* watched, QEvent* event) {
  auto* bar = qobject_cast<QToolBar*>(watched);
  // A watched object that is not a toolbar is a command button. Only a left press with Alt, on a
  // button whose parent is a toolbar, starts a drag; every other event passes through.
  if (!bar && event->type() == QEvent::MouseButtonPress) {
    // A button pressed with Alt held starts a drag of that button.
    const auto* me = static_cast<QMouseEvent*>(event);
    auto* button = qobject_cast<QToolButton*>(watched);
    auto* owner = button ? qobject_cast<QToolBar*>(button->parentWidget()) : nullptr;
    if (owner && (me->modifiers() & Qt::AltModifier) && me->button() == Qt::LeftButton &&
        button->defaultAction()) {
      g_draggedButton = button->defaultAction();
      g_dragSource = owner;
      auto* drag = new QDrag(button);
      auto* mime = new QMimeData;
      mime->setData(kButtonMime, QByteArray::number(CommandOf(button->defaultAction())));
      drag->setMimeData(mime);
      drag->setPixmap(button->grab());
      // exec blocks until the drop or cancel; returning true keeps the press from also triggering
      // the button.
      drag->exec(Qt::MoveAction);
      return true;
    }
    return false;
  }
  if (!bar) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* de = static_cast<QDropEvent*>(event);
      // Drags from elsewhere, or whose action has been deleted, are refused.
      if (de->mimeData()->hasFormat(kButtonMime) && g_draggedButton) {
        de->acceptProposedAction();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(event);
      if (!de->mimeData()->hasFormat(kButtonMime) || !g_draggedButton || !g_dragSource) return false;
      // The button lands before the action under the drop point, or at the end when actionAt finds
      // none there.
      MoveToolbarButton(g_draggedButton, g_dragSource, bar, bar->actionAt(de->position().toPoint()));
      de->acceptProposedAction();
      g_draggedButton = nullptr;
      return true;
    }
    default:
      return false;
  }
}

bool CommandManager::ReplaceToolbarButton(QToolBar* bar, unsigned buttonId, QWidget* control) {
  for (QAction* a : bar->actions()) {
    if (CommandOf(a) != buttonId || qobject_cast<QWidgetAction*>(a)) continue;
    QAction* w = bar->insertWidget(a, control);
    // The widget action carries 0, so the toolbar refresh and the drag filter skip it; the control
    // gets its state through RegisterControl.
    w->setData(0u);
    bar->removeAction(a);
    // Only the first matching button is replaced.
    a->deleteLater();
    return true;
  }
  return false;
}

void CommandManager::RegisterControl(unsigned id, QWidget* control) {
  // Repeated ids are kept in order, so FindControl returns the first living control for an id.
  controls_.emplace_back(id, control);
  const CommandPrompt prompt = LoadCommandPrompt(id);
  if (!prompt.prompt.empty()) control->setStatusTip(Q(prompt.prompt));
  if (!prompt.tooltip.empty()) control->setToolTip(Q(prompt.tooltip));
}

QWidget* CommandManager::FindControl(unsigned id) const {
  // Entries whose widget was deleted are skipped but stay in the list.
  for (const auto& [cid, w] : controls_)
    if (cid == id && w) return w;
  return nullptr;
}

void CommandManager::UpdateToolbars() {
  for (const auto& tb : toolbars_) {
    // Hidden toolbars are skipped; they are brought up to date on the first run after they become
    // visible.
    if (!tb || !tb->isVisible()) continue;
    for (QAction* a : tb->actions()) {
      const unsigned id = CommandOf(a);
      if (id) ApplyState(a, Query(id));
    }
  }
  // Controls follow only the enabled state; a checked state from the update rule is not applied to
  // them.
  for (const auto& [id, w] : controls_) {
    if (!w) continue;
    const bool enabled = Query(id).enabled;
    if (w->isEnabled() != enabled) w->setEnabled(enabled);
  }
}

// ---- Accelerators -------------------------------------------------------------------------

void CommandManager::InstallAccelerators(const AcceleratorTable& table, QWidget* window) {
  for (const Accelerator& acc : table.entries) {
    // Keys are read in portable text form such as "Ctrl+O"; WindowShortcut makes each one work
    // anywhere in the window's top-level window.
    auto* sc = new QShortcut(QKeySequence::fromString(Q(acc.keys), QKeySequence::PortableText),
                             window);
    sc->setContext(Qt::WindowShortcut);
    sc->setObjectName(QStringLiteral("accel%1").arg(acc.command));
    const unsigned id = acc.command;
    connect(sc, &QShortcut::activated, this, [this, id] {
      // The rule is checked first, so a key never runs a command that its menu entry would show
      // disabled.
      if (Query(id).enabled) Execute(id);
    });
  }
}

// ---- Toolbar controls ---------------------------------------------------------------------

namespace {

// Sends the box's command when Enter is pressed in its edit field, instead of the combo box's
// own handling (which would also add the text to the list).
class EnterFilter : public QObject {
 public:
  EnterFilter(unsigned id, QObject* parent) : QObject(parent), id_(id) {}
  // Return and Enter are consumed whatever the modifiers, so the widget never handles them itself;
  // other keys pass on.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (auto* m = CommandManager::Instance()) m->Execute(id_);
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

 private:
  unsigned id_;
};

}  // namespace

ToolbarComboBox::ToolbarComboBox(unsigned id, bool editable, int width, QWidget* parent)
    : QComboBox(parent), id_(id) {
  setObjectName(QStringLiteral("combo%1").arg(id));
  setEditable(editable);
  setInsertPolicy(QComboBox::NoInsert);
  setFixedWidth(width);
  setFocusPolicy(Qt::ClickFocus);
  if (editable) {
    // The box is its edit field's focus proxy: keys typed into the field arrive at the box, which
    // hands them on without passing the field's filters; so the box itself watches for Enter.
    auto* enter = new EnterFilter(id, this);
    installEventFilter(enter);
    lineEdit()->installEventFilter(enter);
  }
  // The notification code is sent first, then the plain command, both through the global manager;
  // nothing is sent before one exists.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (auto* m = CommandManager::Instance()) {
      m->Execute(id_, kCodeSelEndOk);
      m->Execute(id_);
    }
  });
}

// An existing match is not added again: with "Arial" at index 2, AddItem("arial") returns 2 and
// the list stays unchanged.
int ToolbarComboBox::AddItem(const std::string& text) {
  for (int i = 0; i < count(); ++i)
    if (EqualNoCase(itemText(i).toStdString(), text)) return i;
  // Decided before adding: only a box whose edit text was empty takes the new entry as its text.
  const bool takeText = isEditable() && currentText().isEmpty();
  addItem(Q(text));
  if (takeText) setEditText(Q(text));
  return count() - 1;
}

void ToolbarComboBox::AddItems(const std::vector<std::string>& texts) {
  // Folded texts of existing entries and of texts already added catch repeats within `texts` too,
  // e.g. {"A", "a"} adds only "A".
  std::set<std::string> present;
  for (int i = 0; i < count(); ++i) present.insert(FoldCase(itemText(i).toStdString()));
  for (const std::string& t : texts) {
    if (!present.insert(FoldCase(t)).second) continue;
    const bool takeText = isEditable() && currentText().isEmpty();
    addItem(Q(t));
    if (takeText) setEditText(Q(t));
  }
}

bool ToolbarComboBox::SelectItem(const std::string& text) {
  for (int i = 0; i < count(); ++i) {
    if (EqualNoCase(itemText(i).toStdString(), text)) {
      setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

std::string ToolbarComboBox::GetText() const { return currentText().toStdString(); }

std::string ToolbarComboBox::GetItem(int index) const { return itemText(index).toStdString(); }

void ToolbarComboBox::RemoveAllItems() {
  clear();
  if (isEditable()) clearEditText();
}

ToolbarEditBox::ToolbarEditBox(unsigned id, int width, QWidget* parent)
    : QLineEdit(parent), id_(id) {
  setObjectName(QStringLiteral("edit%1").arg(id));
  setFixedWidth(width);
  installEventFilter(new EnterFilter(id, this));
}

// Both lookups return nullptr before a manager exists, or when the first control registered for
// the id is of another type.
ToolbarComboBox* FindToolbarComboButton(unsigned id) {
  auto* m = CommandManager::Instance();
  return m ? qobject_cast<ToolbarComboBox*>(m->FindControl(id)) : nullptr;
}

ToolbarEditBox* FindToolbarEditButton(unsigned id) {
  auto* m = CommandManager::Instance();
  return m ? qobject_cast<ToolbarEditBox*>(m->FindControl(id)) : nullptr;
}

}  // namespace tvl
