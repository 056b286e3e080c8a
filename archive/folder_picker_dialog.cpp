#include "archive/folder_picker_dialog.h"

#include <QApplication>
#include <QCollator>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- The tree of folders -----------------------------------------------------------------------

struct FolderTreeModel::Node {
  QString name;
  QString path;
  Node* parent = nullptr;
  int row = 0;
  bool listed = false;
  std::vector<std::unique_ptr<Node>> children;

  Node* Add(QString childName) {
    auto child = std::make_unique<Node>();
    child->path = path.endsWith('/') ? path + childName : path + '/' + childName;
    child->name = std::move(childName);
    child->parent = this;
    child->row = static_cast<int>(children.size());
    children.push_back(std::move(child));
    return children.back().get();
  }
};

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {
  root_->listed = true;
  Node* top = root_->Add(QStringLiteral("/"));
  top->path = QStringLiteral("/");
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
  return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  Node* up = NodeOf(child)->parent;
  if (!up || up == root_.get()) return {};
  return createIndex(up->row, 0, up);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* node = NodeOf(index);
  if (role == Qt::DisplayRole || role == Qt::EditRole) return node->name;
  if (role == Qt::DecorationRole) {
    if (folderIcon_.isNull()) {
      const QFileIconProvider icons;
      folderIcon_ = icons.icon(QAbstractFileIconProvider::Folder);
      driveIcon_ = icons.icon(QAbstractFileIconProvider::Drive);
    }
    return node->parent == root_.get() ? driveIcon_ : folderIcon_;
  }
  return {};
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  // A folder not yet listed may have subfolders: it can be expanded until it is listed.
  const Node* node = NodeOf(parent);
  return !node->listed || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  return !NodeOf(parent)->listed;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) { List(parent); }

void FolderTreeModel::List(const QModelIndex& index) {
  Node* node = NodeOf(index);
  if (node->listed) return;
  node->listed = true;
  QDir dir(node->path);
  dir.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  dir.setSorting(QDir::NoSort);
  QStringList names = dir.entryList();
  // In the order a file manager shows them: case ignored, numbers by their value.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  std::sort(names.begin(), names.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  if (names.isEmpty()) {
    // Nothing to expand any more.
    emit dataChanged(index, index);
    return;
  }
  beginInsertRows(index, 0, static_cast<int>(names.size()) - 1);
  node->children.reserve(static_cast<std::size_t>(names.size()));
  for (QString& name : names) node->Add(std::move(name));
  endInsertRows();
}

QModelIndex FolderTreeModel::IndexOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QModelIndex at = index(0, 0, {});  // "/"
  for (const QString& part : clean.split('/', Qt::SkipEmptyParts)) {
    List(at);
    Node* node = NodeOf(at);
    const auto found = std::find_if(node->children.begin(), node->children.end(),
                                    [&part](const auto& child) { return child->name == part; });
    if (found != node->children.end()) {
      at = index((*found)->row, 0, at);
      continue;
    }
    // A folder that may be entered but not read lists nothing; the path still goes through it.
    const QString childPath = node->path.endsWith('/') ? node->path + part : node->path + '/' + part;
    if (!QFileInfo(childPath).isDir()) return {};
    const int row = static_cast<int>(node->children.size());
    beginInsertRows(at, row, row);
    node->Add(part);
    endInsertRows();
    at = index(row, 0, at);
  }
  return at;
}

QString FolderTreeModel::FilePath(const QModelIndex& index) const {
  return index.isValid() ? NodeOf(index)->path : QString();
}

// ---- The dialog --------------------------------------------------------------------------------

CFolderBrowserDialog::CFolderBrowserDialog(CFolderDialog& picker, QWidget* parent)
    : QDialog(parent), picker_(picker) {
  setWindowTitle(FromUtf8(picker.m_bi.title));

  auto* title = new QLabel(FromUtf8(picker.m_bi.title), this);
  title->setWordWrap(true);

  // Folders only, as the shell's browser shows them without a new-folder button: nothing here
  // changes the file system. Hidden folders are listed too: games run through a compatibility
  // layer live under one (~/.wine).
  model_ = new FolderTreeModel(this);

  tree_ = new QTreeView(this);
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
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
  const QModelIndex index = model_->IndexOf(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!index.isValid()) return;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->setCurrentIndex(index);
  tree_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void CFolderBrowserDialog::SetStatusText(const std::string& text) {
  status_->setText(FromUtf8(text));
}

std::string CFolderBrowserDialog::SelectedPath() const {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return {};
  return QFile::encodeName(model_->FilePath(index)).toStdString();
}

void CFolderBrowserDialog::OnCurrentChanged() {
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
