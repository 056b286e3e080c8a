// The type pane (CResTypeViewBar): a docking pane at the left of every CSF frame whose list shows
// the table's types. Choosing an entry shows that type's items in the list view. What the entries
// are and what choosing, refreshing and the new type do is TypeList's; the pane also holds the
// table's search (ItemFinder), so each open table has its own.
#pragma once

#include <QListWidget>

#include "editor/find_engine.h"
#include "editor/type_list.h"
#include "platform/dock_pane.h"

namespace tvl {

class CResTypeViewBar : public DockPane, public ITypeListObserver {
  Q_OBJECT
 public:
  explicit CResTypeViewBar(QWidget* parent = nullptr);
  ~CResTypeViewBar() override;

  TypeList& Core() { return core_; }
  const TypeList& Core() const { return core_; }
  ItemFinder& Finder() { return finder_; }
  QListWidget* TypeListBox() const { return m_wndTypeList; }

  // The layout value as the pane stands now (docked or floating rectangles, alignment, width,
  // the floating, visible and auto-hide flags).
  TypeBarLayout CurrentLayout() const;

  void OnEntriesReset() override;
  void OnCurSelChanged(int index) override;
  void OnItemsShown() override;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RememberRect();

  TypeList core_;
  ItemFinder finder_{core_};
  QListWidget* m_wndTypeList = nullptr;
  bool updating_ = false;
  PaneRect floatRect_;
  PaneRect dockedRect_{0, 0, 150, 400};
};

}  // namespace tvl
