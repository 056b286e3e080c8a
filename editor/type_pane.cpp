/*
 * Keeps a docked list widget in step with the TypeList it owns and records the pane's geometry for
 * the saved layout. A row the user picks goes to core_.OnSelChange, and core_ calls back through
 * the observer methods to refill or reselect the list. updating_ is set while the code itself
 * changes the list, so those changes are not sent back to core_ as user choices. Move and resize
 * events store the geometry, which CurrentLayout returns with the dock side.
 */
#include "editor/type_pane.h"

#include <QMainWindow>

#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

constexpr int kTypeListId = 1039;
// The docking sides as the layout value records them.
constexpr int kAlignLeft = 0x1000;
constexpr int kAlignTop = 0x2000;
constexpr int kAlignRight = 0x4000;
constexpr int kAlignBottom = 0x8000;

// QRect's right() and bottom() are inclusive, so one is added: a 150-wide rect at x 0 has right()
// 149 and is stored as 150.
PaneRect ToPaneRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

CResTypeViewBar::CResTypeViewBar(QWidget* parent)
    : DockPane(ID_TYPE_BAR, QString::fromStdString(LoadResString(IDS_TYPEBAR_CAPTION)), parent) {
  setMinimumSize(150, 200);
  m_wndTypeList = new QListWidget(this);
  m_wndTypeList->setObjectName(QStringLiteral("typeList%1").arg(kTypeListId));
  m_wndTypeList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_wndTypeList->setUniformItemSizes(true);
  setWidget(m_wndTypeList);
  core_.SetObserver(this);
  connect(m_wndTypeList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (updating_) return;
    core_.OnSelChange(row);
  });
}

CResTypeViewBar::~CResTypeViewBar() {
  core_.SetObserver(nullptr);
  core_.Detach();
}

void CResTypeViewBar::OnEntriesReset() {
  updating_ = true;
  m_wndTypeList->clear();
  QStringList texts;
  for (const auto& e : core_.Entries()) texts << QString::fromStdString(DecodeForDisplay(e.text));
  m_wndTypeList->addItems(texts);
  // Clearing the row while updating_ is set means the reset sends no OnSelChange(-1) to core_.
  m_wndTypeList->setCurrentRow(-1);
  updating_ = false;
}

void CResTypeViewBar::OnCurSelChanged(int index) {
  updating_ = true;
  if (index < 0) {
    m_wndTypeList->setCurrentRow(-1);
    m_wndTypeList->clearSelection();
  } else {
    m_wndTypeList->setCurrentRow(index);
    m_wndTypeList->scrollToItem(m_wndTypeList->item(index));
  }
  updating_ = false;
}

void CResTypeViewBar::OnItemsShown() {
  // The list that now shows the type takes the keyboard when the user chose it here.
  if (!updating_ && m_wndTypeList->hasFocus()) {
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget()))
      if (QWidget* view = frame->centralWidget()) view->setFocus();
  }
}

void CResTypeViewBar::RememberRect() {
  // A hidden docked pane keeps its last docked rectangle, so the layout does not record an unseen
  // size.
  if (isFloating())
    floatRect_ = ToPaneRect(geometry());
  else if (isVisible())
    dockedRect_ = ToPaneRect(geometry());
}

void CResTypeViewBar::moveEvent(QMoveEvent* event) {
  DockPane::moveEvent(event);
  RememberRect();
}

void CResTypeViewBar::resizeEvent(QResizeEvent* event) {
  DockPane::resizeEvent(event);
  RememberRect();
}

TypeBarLayout CResTypeViewBar::CurrentLayout() const {
  TypeBarLayout l;
  l.floatRect = floatRect_;
  l.dockedRect = dockedRect_;
  // Left stays the result when the parent is not a QMainWindow or the area is left or none.
  int align = kAlignLeft;
  if (auto* frame = qobject_cast<QMainWindow*>(parentWidget())) {
    switch (frame->dockWidgetArea(const_cast<CResTypeViewBar*>(this))) {
      case Qt::TopDockWidgetArea: align = kAlignTop; break;
      case Qt::RightDockWidgetArea: align = kAlignRight; break;
      case Qt::BottomDockWidgetArea: align = kAlignBottom; break;
      default: break;
    }
  }
  l.alignment = align;
  l.row = 0;
  l.mruWidth = width();
  l.floating = isFloating();
  l.visible = !isHidden();
  l.autoHide = IsAutoHide();
  return l;
}

}  // namespace tvl
