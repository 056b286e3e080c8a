/*
 * Shows a GNRL document's items as a table and hosts the in-place editors, timers and font-toolbar
 * adapters that GnrlViewLogic works through. The view gives the logic itself as host, the document
 * on demand and a toolbar adapter. GnrlListModel reads every row count and cell from the logic,
 * and OnRowsChanged turns the logic's row updates into model signals. Selection changes,
 * double-clicks on the selected row, the end of an in-place edit, timer timeouts and registered
 * commands all flow into the logic. OpenInPlaceEditor and ReopenInPlaceEditor place an editor over
 * the logic's edit cell, remembering its row, column and rectangle so the editor commits back to
 * that cell.
 */
#include "inidoc/gnrl_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>

#include "inidoc/inidoc_host.h"
#include "inidoc/inplace_edit_widget.h"
#include "platform/app_paths.h"
#include "platform/command_bars.h"
#include "platform/profile.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

// fromStdString takes the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The rows are at least as high as the images of the list's image list.
constexpr int kImageHeight = 18;

// The font toolbar's boxes, looked up afresh each time: the toolbar may be rebuilt or missing.
class QtToolbarCombo : public IToolbarCombo {
 public:
  // Set by FindCombo just before the adapter is handed out. The methods use it without a check, so
  // an adapter is good only as returned by FindCombo.
  ToolbarComboBox* box = nullptr;

  std::string SelectedText() const override {
    const int i = box->currentIndex();
    return i >= 0 ? box->GetItem(i) : std::string();
  }
  std::string WindowText() const override { return box->GetText(); }
  void SelectText(const std::string& text) override { box->SelectItem(text); }
  void ShowText(const std::string& text) override { ShowFontName(*box, text); }
};

class QtToolbarEdit : public IToolbarEdit {
 public:
  ToolbarEditBox* box = nullptr;

  bool IsVisible() const override { return box->isVisible(); }
  bool HasFocus() const override { return box->hasFocus(); }
  std::string Text() const override { return box->text().toStdString(); }
  void SetText(const std::string& text) override { box->setText(Q(text)); }
};

class QtFontToolbar : public IFontToolbar {
 public:
  // Every id other than IDC_FONT_NAME_BOX uses the size adapter. The pointer returned is a member,
  // with its box refreshed on each lookup, and nullptr means the button is not found.
  IToolbarCombo* FindCombo(unsigned id) override {
    ToolbarComboBox* box = FindToolbarComboButton(id);
    if (!box) return nullptr;
    QtToolbarCombo& combo = id == IDC_FONT_NAME_BOX ? fonts_ : sizes_;
    combo.box = box;
    return &combo;
  }
  IToolbarEdit* FindEdit(unsigned id) override {
    ToolbarEditBox* box = FindToolbarEditButton(id);
    if (!box) return nullptr;
    value_.box = box;
    return &value_;
  }

 private:
  QtToolbarCombo fonts_;
  QtToolbarCombo sizes_;
  QtToolbarEdit value_;
};

// Whether a widget lies inside a document window.
bool InDocumentWindow(const QWidget* w) {
  // Walks up the parents. A widget of type Qt::SubWindow marks a document window.
  for (; w; w = w->parentWidget())
    if (w->windowType() == Qt::SubWindow) return true;
  return false;
}

// The control Tab (next) or Shift+Tab reaches from `from` among the controls of its window that
// stand outside every document window; none when there is none.
QWidget* NextControlOutsideDocuments(QWidget* from, bool next) {
  // Walks the focus chain forward or back until it comes round to `from`, resolving each candidate
  // through its focus proxies. A candidate is skipped when it is in another top-level window or
  // when it or its proxy target lies inside a document window. The first visible, enabled target
  // with Tab focus is returned.
  for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain();
       w && w != from; w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
    QWidget* target = w;
    while (target->focusProxy()) target = target->focusProxy();
    if (w->window() != from->window() || InDocumentWindow(w) || InDocumentWindow(target)) continue;
    if ((target->focusPolicy() & Qt::TabFocus) && target->isVisible() && target->isEnabled())
      return target;
  }
  return nullptr;
}

}  // namespace

// The rows as the list asks for them.
class GnrlListModel : public QAbstractTableModel {
 public:
  GnrlListModel(const GnrlViewLogic& logic, QObject* parent)
      : QAbstractTableModel(parent), logic_(logic), columns_(GnrlViewLogic::Columns(0)) {}

  int rowCount(const QModelIndex& parent) const override {
    // A valid parent gets no rows, so the table stays flat.
    return parent.isValid() ? 0 : logic_.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only the display role has data; every other role gets an empty variant.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Q(logic_.Cell(index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
      return {};
    return Q(columns_[static_cast<std::size_t>(section)].heading);
  }

  void RowChanged(int row) {
    // A row outside 0 to rowCount-1, such as -1, resets the whole model, so a change in the row
    // count is picked up. A row in range only repaints its cells across all columns.
    if (row < 0 || row >= rowCount({})) {
      beginResetModel();
      endResetModel();
      return;
    }
    emit dataChanged(index(row, 0), index(row, columnCount({}) - 1), {Qt::DisplayRole});
  }

 private:
  const GnrlViewLogic& logic_;
  std::vector<GnrlViewLogic::Column> columns_;
};

CTVLResGNRLView::CTVLResGNRLView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gnrlView"));
  // The adapter must exist before SetToolbar hands its pointer to the logic.
  m_toolbar = std::make_unique<QtFontToolbar>();
  // The document as the view is bound to it: the frame unbinds the view before the document goes.
  m_logic.SetDocumentSource([this] { return dynamic_cast<CTVLResGNRLDoc*>(GetDocument()); });
  m_logic.SetHost(this);
  m_logic.SetToolbar(m_toolbar.get());

  // Both editors are children of the view and start hidden; ShowInPlaceEditor places and shows
  // them.
  m_wndCombo = new CInPlaceComboBox(this);
  m_wndCombo->hide();
  m_wndEdit = new CInPlaceEdit(this);
  m_wndEdit->hide();

  m_wndList = new QTableView(this);
  m_wndList->setObjectName(QStringLiteral("gnrlList"));
  m_model = new GnrlListModel(m_logic, this);
  m_wndList->setModel(m_model);
  m_wndList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_wndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next control; it never moves the selection.
  m_wndList->setTabKeyNavigation(false);
  m_wndList->setShowGrid(true);
  m_wndList->setWordWrap(false);
  m_wndList->setSortingEnabled(false);
  m_wndList->verticalHeader()->hide();
  m_wndList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Example: a font 13 pixels high gives rows of 19, and a smaller font still gives at least 18.
  m_wndList->verticalHeader()->setDefaultSectionSize(
      std::max(kImageHeight, m_wndList->fontMetrics().height() + 6));
  m_wndList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_wndList->horizontalHeader()->setHighlightSections(false);
  m_wndList->horizontalHeader()->setStretchLastSection(false);
  m_wndList->setContextMenuPolicy(Qt::CustomContextMenu);
  // Keeps the list beneath its sibling editors, which are raised over it when shown.
  m_wndList->lower();
  // Focusing the view focuses the list.
  setFocusProxy(m_wndList);

  connect(m_wndList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnSelectionChanged(); });
  connect(m_wndList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    int row = 0;
    // Only a double-click on the row already selected acts. The column is passed only when it has
    // an in-place editor, otherwise -1.
    if (!m_logic.GetSelectedRow(row) || index.row() != row) return;
    const int col = index.column();
    m_logic.OnListDblClk(EditorOfColumn(col) == InPlaceEditorKind::None ? -1 : col);
  });
  connect(m_wndList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    ShowContextMenu(m_wndList->viewport()->mapToGlobal(pos));
  });
  // The combo commits when the user activates an entry, and the edit when it signals its end.
  connect(m_wndCombo, qOverload<int>(&QComboBox::activated), this,
          [this](int) { OnEndInPlaceEdit(m_wndCombo, m_comboCell); });
  connect(m_wndEdit, &CInPlaceEdit::editEnded, this,
          [this] { OnEndInPlaceEdit(m_wndEdit, m_editCell); });

  // Each StartTimer therefore gives a single timeout to the logic.
  m_syncTimer.setSingleShot(true);
  m_reopenTimer.setSingleShot(true);
  connect(&m_syncTimer, &QTimer::timeout, this,
          [this] { m_logic.OnTimer(GnrlViewLogic::kTimerSync); });
  connect(&m_reopenTimer, &QTimer::timeout, this,
          [this] { m_logic.OnTimer(GnrlViewLogic::kTimerReopen); });

  RegisterCommands();
}

CTVLResGNRLView::~CTVLResGNRLView() {
  // Stopped first so that no timeout reaches the logic during teardown.
  m_syncTimer.stop();
  m_reopenTimer.stop();
  // The editors go first: losing the focus as they go must not reach a view half destroyed.
  m_wndEdit->disconnect(this);
  m_wndCombo->disconnect(this);
  delete m_wndEdit;
  delete m_wndCombo;
  // From here the logic has no host or toolbar to call back into.
  m_logic.SetHost(nullptr);
  m_logic.SetToolbar(nullptr);
}

void CTVLResGNRLView::OnInitialUpdate() {
  // The font list is filled and the column widths set from the current width before the list is
  // filled. Descriptions load from the app profile's path, or from ProfilePath when that path is
  // empty, before FillList builds the rows.
  IniDocHost().FillFontCombo();
  const auto columns = GnrlViewLogic::Columns(width());
  for (std::size_t i = 0; i < columns.size(); ++i)
    m_wndList->setColumnWidth(static_cast<int>(i), columns[i].width);
  const std::string& profile = AppProfile().GetPath();
  m_logic.LoadDescriptions(profile.empty() ? ProfilePath() : profile);
  m_logic.FillList();
}

bool CTVLResGNRLView::focusNextPrevChild(bool next) {
  // Only Tab from the list is redirected to a control outside the documents; anything else, or no
  // such control, falls back to Qt's own order.
  if (m_wndList->hasFocus()) {
    if (QWidget* w = NextControlOutsideDocuments(m_wndList, next)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}

void CTVLResGNRLView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The list fills the view. Only the last column is resized to the new width, and the other
  // columns keep theirs.
  m_wndList->setGeometry(0, 0, event->size().width(), event->size().height());
  m_wndList->setColumnWidth(GnrlViewLogic::kColumnCount - 1,
                            GnrlViewLogic::LastColumnWidth(event->size().width()));
}

void CTVLResGNRLView::OnSelectionChanged() {
  const QModelIndexList rows = m_wndList->selectionModel()->selectedRows();
  // Selection is single, so the last selected row, or -1 for none, is the one passed to the logic.
  m_logic.SetSelectedRow(rows.isEmpty() ? -1 : rows.back().row());
  m_logic.OnItemChanged();
}

void CTVLResGNRLView::ShowContextMenu(const QPoint& globalPos) {
  if (CommandManager* commands = CommandManager::Instance())
    commands->ShowContextMenu(IDR_FONT_MENU, globalPos, this, this);
}

QRect CTVLResGNRLView::CellRect(int row, int col) const {
  const QModelIndex index = m_model->index(row, col);
  // Scrolls the cell into view first so its visual rectangle is valid. The rectangle is then moved
  // from viewport coordinates to the view's, where the editors live, for example shifted down by
  // the header's height.
  m_wndList->scrollTo(index);
  QRect r = m_wndList->visualRect(index);
  r.translate(m_wndList->viewport()->mapTo(this, QPoint(0, 0)));
  return r;
}

// ---- In-place editors --------------------------------------------------------------------------

void CTVLResGNRLView::OpenInPlaceEditor(const std::string& text, bool clipToView) {
  m_rcEdit = CellRect(m_logic.EditRow(), m_logic.EditCol());
  // Clipping keeps the editor's right edge within the view.
  if (clipToView) m_rcEdit.setRight(std::min(m_rcEdit.right(), rect().right()));
  ShowInPlaceEditor(&text);
}

void CTVLResGNRLView::ReopenInPlaceEditor() {
  // The edit comes back over the cell that refused its text.
  m_logic.SetEditCell(m_editCell.row, m_editCell.col);
  m_rcEdit = m_editCell.rect;
  ShowInPlaceEditor(nullptr);
}

void CTVLResGNRLView::ShowInPlaceEditor(const std::string* text) {
  const int col = m_logic.EditCol();
  const QRect r = m_rcEdit;
  const EditorCell cell{m_logic.EditRow(), col, r};
  // The column's editor kind picks the combo or the edit. The combo is refilled only when
  // ComboRefill returns a list for the column and its current count.
  if (EditorOfColumn(col) == InPlaceEditorKind::Combo) {
    if (const auto list = ComboRefill(col, m_wndCombo->count()))
      m_wndCombo->FillItems(*list == ComboList::Fonts);
    if (text) SelectComboEntry(*text);
    // Remembered so the combo commits into this cell even if the logic's edit cell moves.
    m_comboCell = cell;
    // Drawn one pixel above the cell, and its popup opens at once.
    m_wndCombo->setGeometry(r.left(), r.top() - 1, r.width(), r.height());
    m_wndCombo->show();
    m_wndCombo->raise();
    m_wndCombo->setFocus(Qt::OtherFocusReason);
    m_wndCombo->showPopup();
    return;
  }
  if (text) m_wndEdit->setText(Q(*text));
  m_editCell = cell;
  m_wndEdit->setGeometry(r);
  m_wndEdit->show();
  m_wndEdit->raise();
  m_wndEdit->setFocus(Qt::OtherFocusReason);
  // Selecting all makes typing replace the cell's text.
  m_wndEdit->selectAll();
}

void CTVLResGNRLView::SelectComboEntry(const std::string& text) {
  // The font column goes through ShowFontName. In other columns the current entry changes only
  // when FindComboEntry finds a match.
  if (m_logic.EditCol() == CTVLResGNRLDoc::kColFont) {
    ShowFontName(*m_wndCombo, text);
    return;
  }
  const int i = FindComboEntry(m_wndCombo->Entries(), text);
  if (i >= 0) m_wndCombo->setCurrentIndex(i);
}

void CTVLResGNRLView::OnEndInPlaceEdit(QWidget* editor, const EditorCell& cell) {
  // Each editor commits into the cell it was opened over, even when a command has meanwhile
  // opened the other editor on another cell.
  m_logic.SetEditCell(cell.row, cell.col);
  // The text is read from whichever editor signalled.
  const std::string text = editor == m_wndCombo ? m_wndCombo->currentText().toStdString()
                                                : m_wndEdit->text().toStdString();
  m_logic.OnEndInPlaceEdit(text);
}

// ---- IGnrlViewHost -----------------------------------------------------------------------------

void CTVLResGNRLView::StartTimer(int timer, int milliseconds) {
  (timer == GnrlViewLogic::kTimerSync ? m_syncTimer : m_reopenTimer).start(milliseconds);
}

// Passes the logic's row update to the model: one row repaints, and -1 resets the model.
void CTVLResGNRLView::OnRowsChanged(int row) { m_model->RowChanged(row); }

// ---- Commands ----------------------------------------------------------------------------------

void CTVLResGNRLView::RegisterCommands() {
  // Makes update handlers that enable a command only while the logic reports that column's cell
  // editable.
  const auto editable = [this](int col) {
    return [this, col](CommandUi& ui) { ui.enabled = m_logic.IsCellEditable(col); };
  };
  On(ID_FONT_NAME, [this] { m_logic.OnFontName(); }, editable(CTVLResGNRLDoc::kColFont));
  OnUpdate(IDC_FONT_NAME_BOX, editable(CTVLResGNRLDoc::kColFont));
  // The font box acts only on a confirmed choice.
  OnNotify(IDC_FONT_NAME_BOX, kCodeSelEndOk, [this] { m_logic.OnFontBoxSelEndOk(); });

  On(ID_FONT_SIZE, [this] { m_logic.OnFontSize(); }, editable(CTVLResGNRLDoc::kColPoint));
  // The size box handles both its command and a confirmed choice, each through its own logic call.
  On(IDC_FONT_SIZE_BOX, [this] { m_logic.OnSizeBoxCommand(); },
     editable(CTVLResGNRLDoc::kColPoint));
  OnNotify(IDC_FONT_SIZE_BOX, kCodeSelEndOk, [this] { m_logic.OnSizeBoxSelEndOk(); });

  On(ID_FONT_BOLD, [this] { m_logic.OnBold(); },
     [this](CommandUi& ui) {
       // The bold command is enabled by the style column and checked while the logic reports bold.
       ui.enabled = m_logic.IsCellEditable(CTVLResGNRLDoc::kColStyle);
       ui.checked = m_logic.IsBold();
     });
  On(ID_FONT_VALUE, [this] { m_logic.OnValue(); }, editable(CTVLResGNRLDoc::kColValue));
  // The value command and the value box both go to OnValue.
  On(IDC_VALUE_BOX, [this] { m_logic.OnValue(); }, editable(CTVLResGNRLDoc::kColValue));

  // Undo and redo are enabled as the logic reports.
  On(ID_EDIT_UNDO, [this] { m_logic.OnUndo(); },
     [this](CommandUi& ui) { ui.enabled = m_logic.CanUndo(); });
  On(ID_EDIT_REDO, [this] { m_logic.OnRedo(); },
     [this](CommandUi& ui) { ui.enabled = m_logic.CanRedo(); });
  // The list has nothing to copy or paste.
  const auto off = [](CommandUi& ui) { ui.enabled = false; };
  OnUpdate(ID_EDIT_COPY, off);
  OnUpdate(ID_EDIT_PASTE, off);
}

}  // namespace tvl
