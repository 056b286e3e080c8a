#include "compare/import_item_dialog.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "compare/overwrite_dialog.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "res/command_ids.h"
#include "res/dialogs_compare.h"

namespace tvl {
namespace {

// The label column's least width; it grows to the longest label.
constexpr int kLabelColumnWidth = 120;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CImportItemDlg::CImportItemDlg(QWidget* parent)
    : TemplateDialog(*FindCompareDialogTemplate(IDD_IMPORT_ITEMS), parent) {
  QTreeWidget* list = List();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setSortingEnabled(false);  // row i stays record i
  // Grid lines between the cells. A style sheet for the items replaces the style's drawing of
  // them, so the selected rows need their highlight said again.
  list->setStyleSheet(QStringLiteral(
      "QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid "
      "palette(mid); }"
      "QTreeView::item:selected { background: palette(highlight); color: "
      "palette(highlighted-text); }"));
  list->setColumnCount(2);
  list->setHeaderLabels({Q(LoadResString(IDS_COLUMN_ITEM)), Q(LoadResString(IDS_COLUMN_VALUE))});
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->header()->setStretchLastSection(false);
  list->setColumnWidth(0, kLabelColumnWidth);
  FitValueColumn();
}

QTreeWidget* CImportItemDlg::List() const { return ControlAs<QTreeWidget>(IDC_IMPORT_LIST); }

void CImportItemDlg::FitValueColumn() {
  QTreeWidget* list = List();
  // The values take the rest of the row, and never vanish behind long labels.
  const int rest = list->viewport()->width() - list->columnWidth(0);
  list->setColumnWidth(1, std::max(kLabelColumnWidth, rest));
}

void CImportItemDlg::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  FitValueColumn();
}

bool CImportItemDlg::OnInitDialog() {
  if (m_initialised) return m_bLoaded;
  m_initialised = true;
  QTreeWidget* list = List();
  list->clear();
  if (!Load()) return false;
  QList<QTreeWidgetItem*> rows;
  rows.reserve(RowCount());
  for (int i = 0; i < RowCount(); ++i) {
    const Row row = RowAt(i);
    rows.push_back(new QTreeWidgetItem({Q(row.label), Q(row.value)}));
  }
  list->addTopLevelItems(rows);
  // Labels are shown whole: the column as wide as the longest one.
  list->resizeColumnToContents(0);
  list->setColumnWidth(0, std::max(kLabelColumnWidth, list->columnWidth(0)));
  FitValueColumn();
  return true;
}

int CImportItemDlg::DoModal() {
  if (!OnInitDialog()) return IDCANCEL;
  return exec();
}

void CImportItemDlg::OnOK() {
  std::vector<int> rows;
  const QTreeWidget* list = List();
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(index.row());
  if (ImportSelectForm::OnOK(std::move(rows))) EndDialog(IDOK);
}

bool DialogImportPrompts::SelectItems(const std::string& path, std::vector<ImportItem>& items) {
  CImportItemDlg dlg(parent_);
  dlg.m_strPath = path;
  if (dlg.DoModal() != IDOK) return false;
  items = std::move(dlg.m_items);
  return true;
}

OverwriteAnswer DialogImportPrompts::AskOverwrite(const std::string& question) {
  COverwriteDlg dlg(parent_);
  dlg.m_strText = question;
  const int answer = dlg.DoModal();
  return answer >= OVERWRITE_NO && answer <= SKIP_ALL ? static_cast<OverwriteAnswer>(answer)
                                                       : OVERWRITE_NO;
}

}  // namespace tvl
