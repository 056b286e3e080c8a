#include "archive/folder_picker_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/resources.h"

namespace tvl {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CFolderBrowserDialog::CFolderBrowserDialog(CFolderDialog& picker, QWidget* parent)
    : QDialog(parent), picker_(picker) {
  setWindowTitle(FromUtf8(picker.m_bi.title));

  auto* title = new QLabel(FromUtf8(picker.m_bi.title), this);
  title->setWordWrap(true);

  // Folders only, as the shell's browser shows them without a new-folder button: nothing here
  // changes the file system. Hidden folders are listed too: games run through a compatibility
  // layer live under one (~/.wine).
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | QDir::Hidden);
  model_->setReadOnly(true);
  model_->setRootPath(QStringLiteral("/"));

  tree_ = new QTreeView(this);
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  tree_->setSortingEnabled(true);
  tree_->sortByColumn(0, Qt::AscendingOrder);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);

  status_ = new QLabel(this);
  status_->setVisible((picker.m_bi.flags & CFolderDialog::BIF_STATUSTEXT) != 0);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(FromUtf8(LoadResString(IDS_BUTTON_OK)), QDialogButtonBox::AcceptRole);
  buttons->addButton(FromUtf8(LoadResString(IDS_BUTTON_CANCEL)), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  ok_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(status_);
  layout->addWidget(tree_, 1);
  layout->addWidget(buttons);
  resize(340, 420);

  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &CFolderBrowserDialog::OnCurrentChanged);
  // The model reads folders in the background; as each folder on the way to the one asked for
  // is read (and sorted), the rows move, so the selection is shown again.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
    if (pending_.isEmpty()) return;
    if (pending_ == folder || pending_.startsWith(folder.endsWith('/') ? folder : folder + '/'))
      QTimer::singleShot(0, this, [this] { ShowPending(); });
  });
}

CFolderBrowserDialog::~CFolderBrowserDialog() { picker_.OnBrowserClosed(); }

void CFolderBrowserDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (initialized_) return;
  initialized_ = true;
  picker_.OnBrowseCallback(this, CFolderDialog::BFFM_INITIALIZED, {});
}

void CFolderBrowserDialog::SetSelection(const std::string& path) {
  if (path.empty()) return;
  const QModelIndex index = model_->index(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!index.isValid()) return;
  pending_ = model_->filePath(index);
  ShowPending();
}

void CFolderBrowserDialog::ShowPending() {
  const QModelIndex index = pending_.isEmpty() ? QModelIndex() : model_->index(pending_);
  if (!index.isValid()) return;
  showingPending_ = true;
  tree_->setCurrentIndex(index);
  tree_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  showingPending_ = false;
}

void CFolderBrowserDialog::SetStatusText(const std::string& text) {
  status_->setText(FromUtf8(text));
}

std::string CFolderBrowserDialog::SelectedPath() const {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return {};
  return QFile::encodeName(model_->filePath(index)).toStdString();
}

void CFolderBrowserDialog::OnCurrentChanged() {
  // Once the user moves the selection, it stays where he put it.
  if (!showingPending_) pending_.clear();
  const std::string path = SelectedPath();
  ok_->setEnabled(!path.empty());
  if (!path.empty()) picker_.OnBrowseCallback(this, CFolderDialog::BFFM_SELCHANGED, path);
}

std::optional<std::string> QtFolderBrowser::Browse(CFolderDialog& dialog) {
  CFolderBrowserDialog browser(dialog, QApplication::activeWindow());
  const int result = browser.exec();
  std::string path = browser.SelectedPath();
  if (result != QDialog::Accepted || path.empty()) return std::nullopt;
  return path;
}

}  // namespace tvl
