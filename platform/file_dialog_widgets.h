// The file dialogs and the folder picker shown with Qt, installed by the program at start-up.
#pragma once

#include <QString>

#include "platform/file_dialogs.h"

class QFileDialog;

namespace tvl {

class QtFileDialogs : public IFileDialogs {
 public:
  std::optional<std::string> Run(const FileDialogRequest& request) override;
};

// Makes the detail view's size, type and date columns follow their contents, the name column
// taking the rest, however the dialog is sized. Runs as the dialog shows.
void FitDetailColumns(QFileDialog& dialog);

// Where an open or save dialog starts for its initial path: in a folder (an existing one, or a
// path ending in '/') with an empty file name, in a file's folder with its name, or in the
// dialog's own folder with a bare name.
void SetInitialPath(QFileDialog& dialog, const QString& path);

// The filter list of a Qt file dialog for a filter string: each entry keeps its text, and its
// patterns match without regard to case ("*.BIG" -> "*.[bB][iI][gG]"); the dialog shows the
// texts only.
QStringList QtNameFilters(const std::string& filter);
// A pattern that matches its letters in either case.
QString CaseFreePattern(const std::string& pattern);

}  // namespace tvl
