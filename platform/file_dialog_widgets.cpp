#include "platform/file_dialog_widgets.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/doc_strings.h"

namespace tvl {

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
  QFileDialog dlg(QApplication::activeWindow(), QString::fromStdString(r.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  if (r.kind == FileDialogRequest::Kind::Folder) {
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (!r.initialPath.empty()) dlg.setDirectory(QString::fromStdString(r.initialPath));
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
    if (!r.initialPath.empty()) SetInitialPath(dlg, QString::fromStdString(r.initialPath));
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

}  // namespace tvl
