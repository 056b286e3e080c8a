// The compare dialog IDD 106 (CCompareDlg): its widgets, built from the dialog template, with the
// logic of CompareForm. The main frame's compare command makes one, hands it the main window
// whose string-table frames fill the file choices, and runs it. While a comparison runs the
// dialog is disabled and shows its progress.
#pragma once

#include <QPointer>

#include "compare/compare_form.h"
#include "platform/mdi_frame.h"
#include "platform/template_dialog.h"

namespace tvl {

class CCompareDlg : public TemplateDialog, public CompareForm, public ICompareView {
  Q_OBJECT
 public:
  explicit CCompareDlg(QWidget* parent = nullptr);

  // The main window whose string-table frames fill the file choices; none leaves them empty.
  void SetMDIClient(MdiFrame* frame) { m_hMDIClient = frame; }
  // How the compared tables are opened; by default through the application's OpenDocumentFile.
  void SetDocumentOpener(DocumentOpener open) { m_open = std::move(open); }

  // Sets the dialog up (done once, before it shows) and runs it.
  int DoModal();
  void OnInitDialog();

  // The paths of the open string tables, the active frame's first, then down the z-order.
  static std::vector<std::string> OpenTablePaths(MdiFrame* frame);

  // ICompareView: the dialog while a comparison runs.
  void BeginCompare() override;
  void SetCompareProgress(int percent, const std::string& text) override;
  void EndCompare() override;

 protected:
  void OnCommand(int id) override;

 private:
  void OnBrowse(int comboId);
  void OnCompareClicked();

  QPointer<MdiFrame> m_hMDIClient;
  DocumentOpener m_open;
  bool m_initialised = false;
};

}  // namespace tvl
