/*
 * Shows the open archive's entries in a borderless list inside a framed holder and keeps that list
 * in step with the FilePane logic in both directions. The pane registers itself as the logic's
 * view and info window, so the logic calls back through OnListFilled, OnSelChanged, ActivatePane
 * and SetText. Selection changes and double clicks in the list go back to the logic as row
 * numbers. m_bFilling stops the list's own signals from echoing the logic's changes back to it.
 */
#include "archive/file_pane_widget.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/command_bars.h"
#include "platform/doc_strings.h"
#include "platform/file_io.h"
#include "platform/application.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

constexpr int kListControlId = 1038;

// Holds the list one pixel inside its edges and draws a thin shadow-coloured frame around it:
// the list has no border of its own.
class ListHolder : public QWidget {
 public:
  explicit ListHolder(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the frame that paintEvent draws around the list.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is shrunk by one pixel right and bottom so the one-pixel outline stays inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

CResFileList::CResFileList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QString::number(kListControlId));
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setUniformItemSizes(true);
}

void CResFileList::contextMenuEvent(QContextMenuEvent* event) {
  auto* commands = CommandManager::Instance();
  // Ignoring the event lets it propagate to the parent widgets.
  if (event->reason() != QContextMenuEvent::Mouse || !commands) {
    event->ignore();  // the pane's own menu
    return;
  }
  commands->ShowContextMenu(IDR_EXTRACT_MENU, event->globalPos(), this, nullptr);
  event->accept();
}

CResFileViewBar::CResFileViewBar(QWidget* parent)
    : DockPane(ID_FILE_BAR, QString::fromStdString(LoadResString(IDS_FILE_BAR)), parent) {
  auto* holder = new ListHolder(this);
  m_wndList = new CResFileList(holder);
  holder->layout()->addWidget(m_wndList);
  holder->setFocusProxy(m_wndList);
  setWidget(holder);

  // The pane is both the view and the info window of its own logic; SetText passes the text on to
  // m_pInfoBar, if one was set.
  m_logic.SetView(this);
  m_logic.SetInfoWnd(this);

  connect(m_wndList, &QListWidget::itemSelectionChanged, this,
          &CResFileViewBar::OnListSelectionChanged);
  connect(m_wndList, &QListWidget::doubleClicked, this, &CResFileViewBar::OnDblClkList);
}

CResFileViewBar::~CResFileViewBar() {
  // Unregistered so the logic never calls back into a pane that is being destroyed.
  m_logic.SetView(nullptr);
  m_logic.SetInfoWnd(nullptr);
}

void CResFileViewBar::OnListFilled() {
  // clear() and setCurrentRow emit itemSelectionChanged; the flag keeps OnListSelectionChanged
  // from reporting those changes back to the logic.
  m_bFilling = true;
  m_wndList->clear();
  for (const FileListItem& item : m_logic.Items()) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.text));
    // Rows are added in the order of Items(), so row n is the logic's item n.
    row->setData(Qt::UserRole, item.index);
    m_wndList->addItem(row);
  }
  m_bFilling = false;
}

void CResFileViewBar::OnSelChanged() {
  m_bFilling = true;
  const int item = m_logic.GetCurSel();
  // A negative selection from the logic means none, so the list shows nothing selected.
  if (item < 0) {
    m_wndList->clearSelection();
  } else {
    m_wndList->setCurrentRow(item);
    m_wndList->scrollToItem(m_wndList->item(item));
  }
  m_bFilling = false;
}

void CResFileViewBar::ActivatePane() { DockPane::ShowPane(true, true); }

void CResFileViewBar::SetText(const std::string& text) {
  if (m_pInfoBar) m_pInfoBar->SetText(text);
}

void CResFileViewBar::OnListSelectionChanged() {
  if (m_bFilling) return;
  const QList<QListWidgetItem*> selected = m_wndList->selectedItems();
  // No selected item is reported as -1; otherwise the row of the first selected item.
  m_logic.OnSelChange(selected.isEmpty() ? -1 : m_wndList->row(selected.first()));
}

void CResFileViewBar::OnDblClkList(const QModelIndex& index) {
  // A double click that hits no row gives an invalid index and is ignored.
  if (index.isValid()) m_logic.OnDblClkList(index.row());
}

}  // namespace tvl
