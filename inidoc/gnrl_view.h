// The INI view (CTVLResGNRLView): the font settings of a language INI file in a six-column
// report list with the descriptions of the program's INI file, the in-place editors over its
// cells, the font toolbar's display of the selected row and its changes, undo and redo, and the
// font-editing context menu. What the rows hold and what every command does is GnrlViewLogic's;
// this widget shows it and owns the controls and the timers.
#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "inidoc/gnrl_view_logic.h"
#include "platform/view.h"

class QTableView;

namespace tvl {

class CInPlaceComboBox;
class CInPlaceEdit;
class GnrlListModel;

class CTVLResGNRLView : public QWidget, public View, private IGnrlViewHost {
  Q_OBJECT
 public:
  explicit CTVLResGNRLView(QWidget* parent = nullptr);
  ~CTVLResGNRLView() override;

  QWidget* GetWidget() override { return this; }
  // Builds the rows: the main frame's font box is filled, the descriptions are read from the
  // program's INI file, and the list is filled.
  void OnInitialUpdate() override;
  void OnDocumentChanged(Document& doc, int hint) override { m_logic.OnDocumentChanged(doc, hint); }

  GnrlViewLogic& Logic() { return m_logic; }
  QTableView* List() const { return m_wndList; }
  CInPlaceEdit* InPlaceEdit() const { return m_wndEdit; }
  CInPlaceComboBox* InPlaceCombo() const { return m_wndCombo; }
  // The rectangle of the cell being edited, in the view's coordinates.
  QRect EditRect() const { return m_rcEdit; }

  // Places and shows the editor of the edit column over EditRect(); `text` null keeps the edit's
  // text.
  void ShowInPlaceEditor(const std::string* text);
  // Selects the combo's entry equal to `text`, case ignored; nothing changes when none is.
  void SelectComboEntry(const std::string& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Tab in the list: the frame holds no other control, so the focus goes on to the main window's.
  bool focusNextPrevChild(bool next) override;

 private:
  // IGnrlViewHost
  void StartTimer(int timer, int milliseconds) override;
  void OpenInPlaceEditor(const std::string& text, bool clipToView) override;
  void ReopenInPlaceEditor() override;
  void OnRowsChanged(int row) override;

  // The cell an editor was last opened over.
  struct EditorCell {
    int row = 0;
    int col = 0;
    QRect rect;
  };

  void RegisterCommands();
  void OnEndInPlaceEdit(QWidget* editor, const EditorCell& cell);
  void OnSelectionChanged();
  void ShowContextMenu(const QPoint& globalPos);
  // A cell's rectangle in the view's coordinates.
  QRect CellRect(int row, int col) const;

  GnrlViewLogic m_logic;
  std::unique_ptr<IFontToolbar> m_toolbar;
  QTableView* m_wndList = nullptr;
  GnrlListModel* m_model = nullptr;
  CInPlaceEdit* m_wndEdit = nullptr;
  CInPlaceComboBox* m_wndCombo = nullptr;
  QRect m_rcEdit;
  EditorCell m_editCell;
  EditorCell m_comboCell;
  QTimer m_syncTimer;
  QTimer m_reopenTimer;
};

}  // namespace tvl
