// The string-table list view (CTVLResEditorView): the rows of one type in a four-column report
// list with full-row, multiple selection. What the rows hold, which item a row stands for and what
// the status bar and the output pane show come from ResList; the view shows them and hands it
// what the user does.
#pragma once

#include <QTableView>
#include <memory>

#include "editor/res_list.h"
#include "platform/view.h"

class QSortFilterProxyModel;

namespace tvl {

class CTVLResEditorDoc;
class ResListModel;
class ViewItemCommands;

class CTVLResEditorView : public QTableView, public View, public IResListObserver {
  Q_OBJECT
 public:
  explicit CTVLResEditorView(QWidget* parent = nullptr);
  ~CTVLResEditorView() override;

  QWidget* GetWidget() override { return this; }
  void OnInitialUpdate() override;

  ResList& List() { return list_; }
  const ResList& List() const { return list_; }
  CTVLResEditorDoc* GetResDocument() const;

  void OnRowsReset() override;
  void OnSelectionReset(int focusRow, bool scroll) override;
  void OnRowChanged(int row) override;
  int ScreenRowOf(int row) const override;

  // The item commands (modify, new, delete, copy, cut, paste, paste content, sort, undo, redo).
  ViewItemCommands& ItemCommandHandlers() { return *itemCommands_; }
  // Sorting by a click on a column header; off restores the document's order.
  void SetHeaderSort(bool on);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnUserSelectionChanged();
  void FitValueColumn();
  // Rows of the list (ResList's order) and rows on screen (sorted or not).
  QModelIndex ScreenIndex(int listRow, int column = 0) const;
  int ListRow(const QModelIndex& screenIndex) const;

  ResList list_;
  ResListModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  bool applyingSelection_ = false;
  std::unique_ptr<ViewItemCommands> itemCommands_;
};

}  // namespace tvl
