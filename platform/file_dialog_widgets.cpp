#include "platform/file_dialog_widgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <filesystem>

#include "platform/doc_strings.h"
#include "platform/path_text.h"

namespace tvl {
namespace {

// Qt's dialog works in Qt strings, and lists no name that is not UTF-8. A path given to it is
// shown decoded; the path it returns is mapped back to the bytes on disk. An open dialog would
// refuse a name that exists only in its legacy form (such as the one it was started with): that
// name is taken here instead.
class ByteNameFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::string chosen;

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const std::string shown = files.front().toStdString();
    chosen = PathFromDisplay(shown);
    std::error_code ec;
    if (chosen == shown || !std::filesystem::is_regular_file(chosen, ec))
      return QFileDialog::accept();
    // The name exists only in its legacy form, which Qt does not see: ask before replacing it,
    // as Qt asks for a name it sees.
    if (acceptMode() == QFileDialog::AcceptSave && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(files.front()).fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
      return;
    QDialog::accept();
  }
};

QString Shown(const std::string& path) { return QString::fromStdString(PathForDisplay(path)); }

}  // namespace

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
    if (!r.initialPath.empty()) SetInitialPath(dlg, Shown(r.initialPath));
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.chosen.empty() ? PathFromDisplay(dlg.selectedFiles().front().toStdString())
                            : dlg.chosen;
}

}  // namespace tvl
