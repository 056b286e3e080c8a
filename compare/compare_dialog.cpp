/*
 * The compare dialog's Qt side. It builds its widgets from the IDD_COMPARE template and fills them
 * once from CompareForm's Layout. It hands button commands to CompareForm and, as the
 * ICompareView, shows progress while a comparison runs. DoModal sets the dialog up before exec.
 * OnCompareClicked reads the four fields back as file-system text and passes them, with the opener
 * m_open, to OnCompare; the dialog ends with IDOK only when that returns true.
 */
#include "compare/compare_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <algorithm>

#include "compare/compare_table.h"
#include "platform/application.h"
#include "platform/qt_text.h"
#include "res/command_ids.h"
#include "res/dialogs_compare.h"

namespace tvl {
namespace {

// The bar runs from 0 to 100, so SetCompareProgress can put a percentage on it directly.
constexpr int kProgressRange = 100;

// Paths are shown with a lone surrogate for each byte no decode accepts: taken from the fields
// as they were shown (QtText/StdText), they name the very files.
QString Q(const std::string& s) { return QtText(s); }

}  // namespace

CCompareDlg::CCompareDlg(QWidget* parent)
    : TemplateDialog(*FindCompareDialogTemplate(IDD_COMPARE), parent) {
  // The default opener: with no application instance nothing is opened and a null document is
  // returned.
  m_open = [](const std::string& path) -> Document* {
    Application* app = Application::Instance();
    return app ? app->OpenDocumentFile(path) : nullptr;
  };
}

int CCompareDlg::DoModal() {
  OnInitDialog();
  return exec();
}

// Walks the MDI area's sub-windows and keeps only those whose widget is a compare table still
// among the frame's live child frames. A table with no path adds an empty string, so the result
// may hold empties or repeats.
std::vector<std::string> CCompareDlg::OpenTablePaths(MdiFrame* frame) {
  std::vector<std::string> paths;
  if (!frame) return paths;
  const std::vector<ChildFrame*> live = frame->ChildFrames();
  QList<QMdiSubWindow*> order = frame->MdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
  // ActivationHistoryOrder lists the active window last; reversing it puts that window first,
  // which makes it entry 0, the target.
  std::reverse(order.begin(), order.end());  // the active frame first
  for (QMdiSubWindow* sub : order) {
    auto* child = qobject_cast<ChildFrame*>(sub->widget());
    auto* table = dynamic_cast<ICompareTable*>(child);
    if (!table || std::find(live.begin(), live.end(), child) == live.end()) continue;
    paths.push_back(table->GetDocumentPath().value_or(std::string()));
  }
  return paths;
}

void CCompareDlg::OnInitDialog() {
  // The guard keeps the combo boxes from being filled twice when OnInitDialog runs both directly
  // and through DoModal.
  if (m_initialised) return;
  m_initialised = true;
  const Layout layout = InitDialog(OpenTablePaths(m_hMDIClient));
  for (int id : {IDC_STANDARD_FILE, IDC_TARGET_FILE}) {
    auto* combo = ControlAs<QComboBox>(id);
    for (const std::string& entry : layout.entries) combo->addItem(Q(entry));
    const int sel = id == IDC_STANDARD_FILE ? layout.standardSel : layout.targetSel;
    combo->setCurrentIndex(sel);
    // With no selection (-1, as when no table is open), the editable combo's text is cleared so
    // the field starts empty.
    if (sel < 0) combo->setEditText(QString());
  }
  ControlAs<QLineEdit>(IDC_REPORT_FILE)->setText(Q(layout.reportPath));
  ControlAs<QLineEdit>(IDC_IMPORT_FILE)->setText(Q(layout.importPath));
  ControlAs<QCheckBox>(IDC_WRITE_REPORT)->setChecked(m_bReport);
  ControlAs<QCheckBox>(IDC_WRITE_IMPORT_FILE)->setChecked(m_bImportFile);
  // Each edit is enabled only while its output is to be written.
  Control(IDC_REPORT_FILE)->setEnabled(m_bReport);
  Control(IDC_IMPORT_FILE)->setEnabled(m_bImportFile);
  auto* progress = ControlAs<QProgressBar>(IDC_COMPARE_PROGRESS);
  progress->setRange(0, kProgressRange);
  progress->setValue(0);
}

void CCompareDlg::OnCommand(int id) {
  switch (id) {
    case IDC_WRITE_REPORT: {
      // OnReportCheck flips the form's flag and returns the new state; the box and its edit are
      // set from that value, so the widgets and m_bReport stay in step.
      const bool on = OnReportCheck();
      ControlAs<QCheckBox>(IDC_WRITE_REPORT)->setChecked(on);
      Control(IDC_REPORT_FILE)->setEnabled(on);
      break;
    }
    case IDC_WRITE_IMPORT_FILE: {
      const bool on = OnImportCheck();
      ControlAs<QCheckBox>(IDC_WRITE_IMPORT_FILE)->setChecked(on);
      Control(IDC_IMPORT_FILE)->setEnabled(on);
      break;
    }
    case IDC_BROWSE_STANDARD:
      OnBrowse(IDC_STANDARD_FILE);
      break;
    case IDC_BROWSE_TARGET:
      OnBrowse(IDC_TARGET_FILE);
      break;
    case IDC_COMPARE_RUN:
      OnCompareClicked();
      break;
    default:
      break;
  }
}

void CCompareDlg::OnBrowse(int comboId) {
  const std::optional<Browsed> chosen = Browse();
  if (!chosen) return;
  auto* combo = ControlAs<QComboBox>(comboId);
  // A file already listed is selected by index, which keeps its exact file-system path. Otherwise
  // its display text is put in, and PathOf resolves it later.
  if (chosen->select >= 0) {
    combo->setCurrentIndex(chosen->select);
  } else {
    combo->setEditText(Q(chosen->text));
  }
}

void CCompareDlg::OnCompareClicked() {
  const Fields fields{StdText(ControlAs<QComboBox>(IDC_STANDARD_FILE)->currentText()),
                      StdText(ControlAs<QComboBox>(IDC_TARGET_FILE)->currentText()),
                      StdText(ControlAs<QLineEdit>(IDC_REPORT_FILE)->text()),
                      StdText(ControlAs<QLineEdit>(IDC_IMPORT_FILE)->text())};
  if (OnCompare(fields, m_open, this)) EndDialog(IDOK);
}

void CCompareDlg::BeginCompare() {
  // Disabling the whole dialog blocks a second Compare and any edits until EndCompare. repaint
  // draws the newly shown progress controls at once instead of waiting for the event loop.
  setEnabled(false);
  Control(IDC_COMPARE_PROGRESS)->show();
  Control(IDC_COMPARE_PROGRESS_TEXT)->show();
  repaint();
}

void CCompareDlg::SetCompareProgress(int percent, const std::string& text) {
  // Repainted at once, for the same reason as in BeginCompare.
  ControlAs<QProgressBar>(IDC_COMPARE_PROGRESS)->setValue(percent);
  ControlAs<QLabel>(IDC_COMPARE_PROGRESS_TEXT)->setText(Q(text));
  repaint();
}

// Only re-enables the dialog; the progress bar and its text stay visible.
void CCompareDlg::EndCompare() { setEnabled(true); }

}  // namespace tvl
