#include "archive/folder_picker_dialog.h"

#include <QApplication>
#include <QCollator>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/path_text.h"
#include "platform/qt_text.h"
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
  std::string name;  // bytes, as on disk
  std::string path;
  QString shown;     // the name decoded as the program shows names
  Node* parent = nullptr;
  int row = 0;
  bool listed = false;
  std::vector<std::unique_ptr<Node>> children;

  Node* Add(std::string childName, QString childShown) {
    auto child = std::make_unique<Node>();
    child->path = path.ends_with('/') ? path + childName : path + '/' + childName;
    child->name = std::move(childName);
    child->shown = std::move(childShown);
    child->parent = this;
    child->row = static_cast<int>(children.size());
    children.push_back(std::move(child));
    return children.back().get();
  }
};

namespace {

QString ShownName(const std::string& name) { return QtText(PathForDisplay(name)); }

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {
  root_->listed = true;
  Node* top = root_->Add("/", QStringLiteral("/"));
  top->path = "/";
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
  if (role == Qt::DisplayRole || role == Qt::EditRole) return node->shown;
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
  // Names are read as bytes: a folder named in the legacy code page, or with a byte no decode
  // takes, is listed and chosen like any other.
  struct Found {
    std::string name;
    QString shown;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(node->path, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;  // links to folders count as folders
    std::string name = it->path().filename().string();
    QString shown = ShownName(name);
    found.push_back({std::move(name), std::move(shown)});
  }
  // In the order a file manager shows them: case ignored, numbers by their value.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  std::sort(found.begin(), found.end(), [&collator](const Found& a, const Found& b) {
    const int order = collator.compare(a.shown, b.shown);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  if (found.empty()) {
    // Nothing to expand any more.
    emit dataChanged(index, index);
    return;
  }
  beginInsertRows(index, 0, static_cast<int>(found.size()) - 1);
  node->children.reserve(found.size());
  for (Found& f : found) node->Add(std::move(f.name), std::move(f.shown));
  endInsertRows();
}

QModelIndex FolderTreeModel::IndexOf(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return {};
  QModelIndex at = index(0, 0, {});  // "/"
  for (const std::filesystem::path& element : absolute.lexically_normal().relative_path()) {
    const std::string part = element.string();
    if (part.empty()) continue;  // after a trailing '/'
    List(at);
    Node* node = NodeOf(at);
    const auto found = std::find_if(node->children.begin(), node->children.end(),
                                    [&part](const auto& child) { return child->name == part; });
    if (found != node->children.end()) {
      at = index((*found)->row, 0, at);
      continue;
    }
    // A folder that may be entered but not read lists nothing; the path still goes through it.
    const std::string childPath = node->path.ends_with('/') ? node->path + part : node->path + '/' + part;
    if (!IsFolder(childPath)) return {};
    const int row = static_cast<int>(node->children.size());
    beginInsertRows(at, row, row);
    node->Add(part, ShownName(part));
    endInsertRows();
    at = index(row, 0, at);
  }
  return at;
}

std::string FolderTreeModel::FilePath(const QModelIndex& index) const {
  return index.isValid() ? NodeOf(index)->path : std::string();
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
  // The one column is as wide as its widest name, however deep: the view scrolls sideways
  // rather than cut a name short.
  tree_->header()->setStretchLastSection(false);
  tree_->setTextElideMode(Qt::ElideNone);
  tree_->viewport()->installEventFilter(this);
  connect(tree_, &QTreeView::expanded, this, &CFolderBrowserDialog::FitColumn);
  connect(tree_, &QTreeView::collapsed, this, &CFolderBrowserDialog::FitColumn);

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
  const QModelIndex index = model_->IndexOf(path);
  if (!index.isValid()) return;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->setCurrentIndex(index);
  tree_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  FitColumn();
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  ShowWholeName(index);
}

void CFolderBrowserDialog::FitColumn() {
  tree_->setColumnWidth(0, std::max(static_cast<const QAbstractItemView*>(tree_)->sizeHintForColumn(0),
                                       tree_->viewport()->width()));
}

void CFolderBrowserDialog::ShowWholeName(const QModelIndex& index) {
  // The end of the name in view, and as much of the tree to its left as the view holds.
  const QRect item = tree_->visualRect(index);
  const int end = item.x() + tree_->sizeHintForIndex(index).width();
  const int over = end - tree_->viewport()->width();
  QScrollBar* bar = tree_->horizontalScrollBar();
  if (over > 0) {
    bar->setValue(bar->value() + over);
  } else if (item.x() < 0) {
    bar->setValue(bar->value() + item.x());
  }
}

bool CFolderBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_->viewport() && event->type() == QEvent::Resize) {
    // A scroll bar came or went, or the dialog was resized: the selected folder stays in view,
    // its name whole.
    FitColumn();
    const QModelIndex current = tree_->currentIndex();
    if (current.isValid()) {
      tree_->scrollTo(current);
      ShowWholeName(current);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CFolderBrowserDialog::SetStatusText(const std::string& text) {
  // The path shown may carry bytes that no decode takes.
  status_->setText(QtText(text));
}

std::string CFolderBrowserDialog::SelectedPath() const {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return {};
  return model_->FilePath(index);
}

void CFolderBrowserDialog::OnCurrentChanged() {
  // Whichever way the selection moved (keys, a click, the picker), the folder shows whole: the
  // tree has just scrolled it to its column's left edge.
  const QModelIndex current = tree_->currentIndex();
  if (current.isValid()) {
    FitColumn();
    ShowWholeName(current);
  }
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
