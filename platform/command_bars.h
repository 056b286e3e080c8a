// The command registry of the Qt side: menus, toolbars, context menus and the accelerator table
// built from res/ data, every entry carrying its command id. Triggering an entry sends the id
// along the command chain (platform/command.h); a menu asks the chain for each entry's state as
// it opens, and the toolbars and their embedded controls are brought up to date while idle.
// Prompts (status bar) and tooltips come from the string entry of the command's id.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/resource_types.h"

namespace tvl {

class CommandManager : public QObject {
  Q_OBJECT
 public:
  explicit CommandManager(QObject* parent = nullptr);
  ~CommandManager() override;

  // The manager of the main window (the one that built its bars), for the code that looks up
  // toolbar controls by id; nullptr before it exists.
  static CommandManager* Instance();

  // The standard chain: the active view, its document, its child frame, the main frame, the
  // application.
  void SetChainProvider(std::function<CommandChain()> provider);
  // The chain of a command that comes from `owner` (a context menu's window): the owner first,
  // then the standard chain.
  CommandChain Chain(ICommandTarget* owner = nullptr) const;

  // Sends a command; false when nobody handled it.
  bool Execute(unsigned id, int code = kCodeCommand, ICommandTarget* owner = nullptr);
  CommandUi Query(unsigned id, ICommandTarget* owner = nullptr) const;

  // ---- Menus ----
  // Replaces the bar's menus by the popups of `menu`.
  void FillMenuBar(QMenuBar* bar, const MenuResource& menu);
  // Appends the entries to `menu`; their commands come from `owner` (see Chain).
  void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, ICommandTarget* owner = nullptr);
  // A context menu built from menu resource `menuId`; nullptr for an unknown id.
  QMenu* CreatePopupMenu(unsigned menuId, QWidget* parent, ICommandTarget* owner);
  // Shows context menu `menuId` at a screen point without blocking; it deletes itself when
  // closed. Returns the menu (nullptr for an unknown id).
  QMenu* ShowContextMenu(unsigned menuId, const QPoint& globalPos, QWidget* parent,
                         ICommandTarget* owner);
  // A placeholder entry (the recent-file list 57616, the toolbar list 32771) is replaced, each
  // time its menu opens, by the actions the expander makes (parented to the menu).
  using Expander = std::function<QList<QAction*>(QMenu* menu)>;
  void SetMenuExpander(unsigned placeholderId, Expander expander);
  // Adds entries at the end of every popup that holds command `memberId` as it opens (the list
  // of open windows at the end of the Window menu).
  void SetPopupAppender(unsigned memberId, Expander expander);

  // ---- Toolbars ----
  // A toolbar with one button per command of `bar` (separators for 0), named `title`.
  QToolBar* CreateToolBar(const ToolbarResource& bar, const QString& title, QWidget* parent);
  // Puts `control` in place of the button `buttonId` of `bar`. False when there is no such
  // button.
  bool ReplaceToolbarButton(QToolBar* bar, unsigned buttonId, QWidget* control);
  // Moves a command button within its toolbar or to another one, before `before` (nullptr: at the
  // end). Dragging a button with Alt held does this.
  static void MoveToolbarButton(QAction* button, QToolBar* from, QToolBar* to, QAction* before);
  const std::vector<QPointer<QToolBar>>& ToolBars() const { return toolbars_; }

  // ---- Controls in the toolbars ----
  // Registers a control that sends `id` and whose enabled state follows the command's update
  // rule. The first registered control of an id is the one the lookups below return.
  void RegisterControl(unsigned id, QWidget* control);
  QWidget* FindControl(unsigned id) const;

  // ---- Accelerators ----
  // The table's keys, active anywhere in `window`; each sends its command when it is enabled.
  void InstallAccelerators(const AcceleratorTable& table, QWidget* window);

  // ---- Update ----
  // Brings every toolbar button and registered control up to date (done while idle).
  void UpdateToolbars();
  // The entries of one menu (as it opens).
  void UpdateMenu(QMenu* menu);

  // The command id an action carries (0 for none).
  static unsigned CommandOf(const QAction* action);
  // An action for a command: its text, icon, prompt and tooltip; triggering it sends the command.
  QAction* CreateCommandAction(unsigned id, const QString& text, QObject* parent,
                               ICommandTarget* owner = nullptr);

 signals:
  // A command was sent (after it ran); `handled` says whether anybody handled it.
  void commandExecuted(unsigned id, int code, bool handled);

 private:
  void ApplyState(QAction* action, const CommandUi& ui);
  void AllowButtonDrags(QToolBar* bar);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ExpandPlaceholders(QMenu* menu);

  std::function<CommandChain()> chain_;
  std::map<unsigned, Expander> expanders_;
  std::map<unsigned, Expander> appenders_;
  std::vector<QPointer<QToolBar>> toolbars_;
  std::vector<std::pair<unsigned, QPointer<QWidget>>> controls_;
};

// ---- Controls of the toolbars, as the code that uses them sees them ----

// A combo box in a toolbar (the find box, the font-name and size boxes). It sends its id as a
// command when Enter is pressed in its edit field, and (code kCodeSelEndOk, then the command)
// when an entry is chosen from its list.
class ToolbarComboBox : public QComboBox {
  Q_OBJECT
 public:
  ToolbarComboBox(unsigned id, bool editable, int width, QWidget* parent = nullptr);
  unsigned CommandId() const { return id_; }

  // Appends `text` unless an entry equal to it (ignoring case) is already there; a box with an
  // empty edit text also takes it as its edit text. Returns the entry's index.
  int AddItem(const std::string& text);
  // AddItem for each text, in order.
  void AddItems(const std::vector<std::string>& texts);
  // Selects the first entry equal to `text` (ignoring case); false, changing nothing, when none.
  bool SelectItem(const std::string& text);
  // The edit text (editable box) or the selected entry's text.
  std::string GetText() const;
  std::string GetItem(int index) const;
  int GetCount() const { return count(); }
  // Empties the list and the edit text.
  void RemoveAllItems();

 private:
  unsigned id_;
};

// An edit box in a toolbar (the value box). It sends its id as a command when Enter is pressed.
class ToolbarEditBox : public QLineEdit {
  Q_OBJECT
 public:
  ToolbarEditBox(unsigned id, int width, QWidget* parent = nullptr);
  unsigned CommandId() const { return id_; }

 private:
  unsigned id_;
};

// The first combo box (edit box) carrying `id` among the main window's toolbars; nullptr when
// there is none.
ToolbarComboBox* FindToolbarComboButton(unsigned id);
ToolbarEditBox* FindToolbarEditButton(unsigned id);

}  // namespace tvl
