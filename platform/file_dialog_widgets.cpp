#include "platform/file_dialog_widgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>
#include <QStringList>
#include <filesystem>

#include "platform/doc_strings.h"
#include "platform/path_text.h"
#include "platform/qt_text.h"

namespace tvl {
namespace {

QString Shown(const std::string& path) { return QtText(PathForDisplay(path)); }

// Qt's dialog works in Qt strings, and lists no name that is not UTF-8. A path given to it is
// shown decoded (a byte no decode accepts as a lone surrogate, which Qt keeps); the path it
// returns is mapped back to the bytes on disk, and one it returns as it was given keeps the
// bytes it was given (a folder may hold a UTF-8 name that shows the same). An open dialog would
// refuse a name that exists only in its legacy form (such as the one it was started with): that
// name is taken here instead.
class ByteNameFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::string chosen;

  // The path the dialog starts with, as bytes and as the dialog returns it when kept.
  void SetGiven(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    given_ = ec ? path : absolute.lexically_normal().string();
    givenShown_ = Shown(given_);
  }

  std::string Chosen(const QString& selected) const {
    if (!given_.empty() && selected == givenShown_) return given_;
    return PathFromDisplay(StdText(selected));
  }

  void showEvent(QShowEvent* event) override {
    FitDetailColumns(*this);
    QFileDialog::showEvent(event);
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const std::string shown = StdText(files.front());
    chosen = Chosen(files.front());
    std::error_code ec;
    if (chosen == shown || !std::filesystem::is_regular_file(chosen, ec))
      return QFileDialog::accept();
    // The name exists only in a form Qt does not see: ask before replacing it, as Qt asks for
    // a name it sees.
    if (acceptMode() == QFileDialog::AcceptSave && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(files.front()).fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
      return;
    QDialog::accept();
  }

 private:
  std::string given_;
  QString givenShown_;
};

}  // namespace

void FitDetailColumns(QFileDialog& dialog) {
  // Qt sizes the size, type and date columns once, for English texts; a Chinese type or date
  // needs more. They follow their contents, and the name takes what is left.
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!details) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  for (int section = 0; section < header->count(); ++section)
    header->setSectionResizeMode(section, section == 0 ? QHeaderView::Stretch
                                                       : QHeaderView::ResizeToContents);
}

QString CaseFreePattern(const std::string& pattern) {
  if (pattern == "*.*") return QStringLiteral("*");
  QString out;
  for (const QChar c : QString::fromStdString(pattern)) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  for (const FileFilter& f : ParseFilterString(filter)) {
    QStringList pats;
    for (const std::string& p : f.patterns) pats << CaseFreePattern(p);
    out << QStringLiteral("%1 (%2)").arg(QString::fromStdString(f.description), pats.join(' '));
  }
  return out;
}

void SetInitialPath(QFileDialog& dialog, const QString& path) {
  // A folder is where the dialog starts, with an empty name; a path starts in its folder with
  // its name; a bare name is only the name.
  const QFileInfo info(path);
  if (path.endsWith(QLatin1Char('/')) || info.isDir()) {
    dialog.setDirectory(path);
  } else if (path.contains(QLatin1Char('/'))) {
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
  } else {
    dialog.selectFile(path);
  }
}

std::optional<std::string> QtFileDialogs::Run(const FileDialogRequest& r) {
  ByteNameFileDialog dlg(QApplication::activeWindow(), QString::fromStdString(r.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  if (r.kind == FileDialogRequest::Kind::Folder) {
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (!r.initialPath.empty()) dlg.setDirectory(Shown(r.initialPath));
  } else {
    const QStringList filters = QtNameFilters(r.filter);
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 0 && r.filterIndex < filters.size())
      dlg.selectNameFilter(filters[r.filterIndex]);
    if (r.kind == FileDialogRequest::Kind::Save) {
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setFileMode(QFileDialog::AnyFile);
      if (!r.defaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.defaultExt));
    } else {
      dlg.setAcceptMode(QFileDialog::AcceptOpen);
      dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (!r.initialPath.empty()) {
      SetInitialPath(dlg, Shown(r.initialPath));
      if (r.initialPath.find('/') != std::string::npos) dlg.SetGiven(r.initialPath);
    }
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.chosen.empty() ? dlg.Chosen(dlg.selectedFiles().front()) : dlg.chosen;
}

}  // namespace tvl
