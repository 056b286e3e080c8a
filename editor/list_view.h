// The string-table list view (CTVLResEditorView): the rows of one type in a four-column report
// list with full-row, multiple selection. What the rows hold, which item a row stands for and what
// the status bar and the output pane show come from ResList; the view shows them and hands it
// what the user does.
#pragma once

#include <QTableView>

#include "editor/res_list.h"
#include "platform/mdi_frame.h"

namespace tvl {

class CTVLResEditorDoc;
class ResListModel;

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

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnUserSelectionChanged();
  void FitValueColumn();

  ResList list_;
  ResListModel* model_ = nullptr;
  bool applyingSelection_ = false;
};

}  // namespace tvl
