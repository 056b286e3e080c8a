/*
 * Shows a ResList as a four-column Qt table. ResListModel reads the list's rows on demand, a
 * QSortFilterProxyModel sits between it and the view, and every crossing between list rows and
 * screen rows goes through ScreenIndex and ListRow. The list reports changes through the
 * IResListObserver calls, which the view turns into model resets, row repaints and selection
 * updates. The user's selection flows back through OnUserSelectionChanged into
 * ResList::SetSelection, and applyingSelection_ keeps a selection pushed by the list from being
 * echoed back to it. Double-click calls the list's edit callback; Enter and the context menu go
 * through the command manager.
 */
#include "editor/list_view.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "editor/editor_host.h"
#include "editor/item_commands_view.h"
#include "platform/command_bars.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

// Fixed pixel widths of columns 0, 2 and 3; together they make 160 + 80 + 60 = 300, the amount
// FitValueColumn leaves out of the value column.
constexpr int kNameWidth = 160;
constexpr int kExtraWidth = 80;
constexpr int kIndexWidth = 60;
// Column 1 takes the client width less this much.
constexpr int kOtherColumnsWidth = 300;
// Header string ids in column order; headerData indexes this by section.
constexpr unsigned kHeaders[] = {IDS_COLUMN_ITEM, IDS_COLUMN_VALUE, IDS_COLUMN_EXTRA,
                                 IDS_COLUMN_INDEX};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The rows of the list as Qt asks for them: text is made only for the rows on screen.
class ResListModel : public QAbstractTableModel {
 public:
  // Keeps only a reference to the list, so it always reads the rows as they are now and needs
  // Reset or RowChanged to tell the views of a change.
  ResListModel(const ResList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.Rows().size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // A row past the end of the list yields an empty value instead of indexing out of range.
    if (row >= list_.Rows().size()) return {};
    const ResRow& r = list_.Rows()[row];
    switch (index.column()) {
      case 0:
        return Q(DecodeForDisplay(r.label));
      case 1: {
        // A row is one line: its line breaks show as a mark.
        QString text = QString::fromUtf8(r.value.data(), static_cast<qsizetype>(r.value.size()));
        text.replace(QLatin1Char('\n'), QChar(0x21B5));
        return text;
      }
      case 2:
        return Q(DecodeForDisplay(r.extra));
      case 3:
        return QString::number(r.index);
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
      return {};
    // The check above keeps section within 0 to 3, the bounds of kHeaders.
    return Q(LoadResString(kHeaders[section]));
  }

  // The rows have already changed in the list, so an empty reset pair is enough to make the views
  // read everything again.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // Takes a list row; the proxy maps the change to wherever that row stands on screen.
  void RowChanged(int row) { Q_EMIT dataChanged(index(row, 0), index(row, 3)); }

 private:
  const ResList& list_;
};

CTVLResEditorView::CTVLResEditorView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("resEditorView"));
  model_ = new ResListModel(list_, this);
  // The rows pass through a sorting model that keeps the list's order until a header is clicked
  // with sorting on.
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
  setModel(sorted_);
  // From here on the list calls back into this view; the destructor clears the link.
  list_.SetObserver(this);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setShowGrid(true);
  setWordWrap(false);
  // A label or value wider than its column ends in "…", so a cut text never passes for a whole one.
  setTextElideMode(Qt::ElideRight);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next control; it never moves the selection.
  setTabKeyNavigation(false);
  setSortingEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Every row has the same height, one text line plus 4 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  setColumnWidth(0, kNameWidth);
  setColumnWidth(3, kIndexWidth);
  setColumnWidth(2, kExtraWidth);
  // The viewport is not laid out yet, so resizeEvent and OnInitialUpdate fit the column again.
  FitValueColumn();
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnUserSelectionChanged(); });
  // A move of the current row alone, with no change to the selection, is reported too, so the
  // list's focus row follows the keyboard.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { OnUserSelectionChanged(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // The clicked index is a screen index; ListRow turns it into the list's row even when the
    // table is sorted.
    if (index.isValid() && list_.onEditItem) list_.onEditItem(ListRow(index));
  });
  itemCommands_ = std::make_unique<ViewItemCommands>(*this);
  // The sort command of the item commands switches header sorting through this view.
  itemCommands_->Host().onSortEnabled = [this](bool on) { SetHeaderSort(on); };
}

CTVLResEditorView::~CTVLResEditorView() {
  itemCommands_.reset();
  // Clears the list's pointer back to this view, which the constructor set.
  list_.SetObserver(nullptr);
}

QModelIndex CTVLResEditorView::ScreenIndex(int listRow, int column) const {
  // Goes through the source model and then through the proxy; while unsorted, the list row and the
  // screen row are equal.
  return sorted_->mapFromSource(model_->index(listRow, column));
}

int CTVLResEditorView::ListRow(const QModelIndex& screenIndex) const {
  return sorted_->mapToSource(screenIndex).row();
}

void CTVLResEditorView::SetHeaderSort(bool on) {
  if (on) {
    // No column is sorted until the user clicks one.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
  } else {
    setSortingEnabled(false);
    // A column of -1 returns the proxy to the source order, which is the list's order.
    sorted_->sort(-1);
  }
}

CTVLResEditorDoc* CTVLResEditorView::GetResDocument() const {
  return dynamic_cast<CTVLResEditorDoc*>(GetDocument());
}

void CTVLResEditorView::OnInitialUpdate() {
  CTVLResEditorDoc* doc = GetResDocument();
  // The list gets the document before anything else here reads it.
  list_.SetDocument(doc);
  EditorHost().ShowEditBar();
  FitValueColumn();
  // The view is attached only when its parent frame is a CChildFrame.
  if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame())) frame->AttachView(doc, this);
}

void CTVLResEditorView::OnRowsReset() { model_->Reset(); }

void CTVLResEditorView::OnRowChanged(int row) { model_->RowChanged(row); }

// ResList::LastSelectedRow uses this to compare selected rows by where they stand on screen.
int CTVLResEditorView::ScreenRowOf(int row) const { return ScreenIndex(row).row(); }

void CTVLResEditorView::OnSelectionReset(int focusRow, bool scroll) {
  // Set for the whole update, so the selection signals fired below are not sent back to the list.
  applyingSelection_ = true;
  QItemSelection selection;
  const auto& rows = list_.GetSelectedRows();
  // Unsorted, neighbouring list rows are neighbours on screen, so each run becomes one range; for
  // example, rows {2,3,4,7} give ranges 2 to 4 and 7 to 7. Sorted, each row needs its own range.
  if (sorted_->sortColumn() < 0) {
    // Runs of neighbouring rows become one range each.
    for (std::size_t i = 0; i < rows.size();) {
      std::size_t j = i;
      while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
      selection.select(ScreenIndex(rows[i], 0), ScreenIndex(rows[j], 3));
      i = j + 1;
    }
  } else {
    for (int row : rows) selection.select(ScreenIndex(row, 0), ScreenIndex(row, 3));
  }
  // ClearAndSelect replaces any earlier selection.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (focusRow >= 0) {
    const QModelIndex focus = ScreenIndex(focusRow, 0);
    // NoUpdate moves the current row without changing the selection just set.
    selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    if (scroll) scrollTo(focus, QAbstractItemView::EnsureVisible);
  }
  applyingSelection_ = false;
}

void CTVLResEditorView::OnUserSelectionChanged() {
  if (applyingSelection_) return;
  std::vector<int> rows;
  // selectedRows lists fully selected rows in screen terms; each is mapped to its list row, and
  // SetSelection sorts and checks them.
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(ListRow(index));
  const QModelIndex current = selectionModel()->currentIndex();
  list_.SetSelection(std::move(rows), current.isValid() ? ListRow(current) : -1);
}

void CTVLResEditorView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // The counts pane and the output pane follow the table that has the focus.
  list_.UpdateStatusText();
  list_.OnSetFocus();
}

void CTVLResEditorView::FitValueColumn() {
  // Example: a 700-pixel viewport gives the value column 400 pixels; one narrower than 300 pixels
  // gives it 0.
  const int width = viewport()->width() - kOtherColumnsWidth;
  setColumnWidth(1, std::max(width, 0) & 0xFFFF);
}

void CTVLResEditorView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitValueColumn();
}

void CTVLResEditorView::contextMenuEvent(QContextMenuEvent* event) {
  if (CommandManager* commands = CommandManager::Instance())
    commands->ShowContextMenu(IDR_ITEM_MENU, event->globalPos(), this, this);
  // Accepted even without a command manager, so the event does not pass on to the parent.
  event->accept();
}

void CTVLResEditorView::keyPressEvent(QKeyEvent* event) {
  // Enter with any modifier held falls through to the table's own handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    // Enter in the list is the modify command.
    if (CommandManager* commands = CommandManager::Instance())
      commands->Execute(ID_ITEM_MODIFY, kCodeCommand, this);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace tvl
