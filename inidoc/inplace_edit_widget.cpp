#include "inidoc/inplace_edit_widget.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>

#include "platform/text.h"

namespace tvl {
namespace {

bool IsEnterOrEscape(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
         key->key() == Qt::Key_Escape;
}

}  // namespace

std::vector<std::string> InstalledFontNames() {
  std::vector<std::string> families;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isPrivateFamily(family)) families.push_back(family.toStdString());
  }
  return PlainFontFamilies(families);
}

void ShowFontName(QComboBox& combo, const std::string& name) {
  const QString text = QString::fromStdString(name);
  for (int i = 0; i < combo.count(); ++i) {
    if (EqualNoCase(combo.itemText(i).toStdString(), name)) {
      combo.setCurrentIndex(i);
      return;
    }
  }
  combo.setCurrentIndex(-1);
  combo.setPlaceholderText(text);
}

// ---- The combo ---------------------------------------------------------------------------------

CInPlaceComboBox::CInPlaceComboBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("inPlaceCombo"));
  setEditable(false);
  setInsertPolicy(QComboBox::NoInsert);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMaxVisibleItems(20);
  // The same fonts as the font toolbar's box.
  fontNames_ = InstalledFontNames();
}

void CInPlaceComboBox::FillItems(bool fonts) {
  clear();
  for (const std::string& entry :
       ComboEntries(fonts ? ComboList::Fonts : ComboList::Styles, fontNames_))
    addItem(QString::fromStdString(entry));
  // A refilled list has nothing selected (an empty placeholder would select the first entry).
  setPlaceholderText(QString());
  setCurrentIndex(-1);
}

std::vector<std::string> CInPlaceComboBox::Entries() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count()));
  for (int i = 0; i < count(); ++i) out.push_back(itemText(i).toStdString());
  return out;
}

void CInPlaceComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Its own list taking the focus while it is dropped down is no leaving.
  if (event->reason() == Qt::PopupFocusReason || view()->isVisible()) return;
  hide();
}

// ---- The edit ----------------------------------------------------------------------------------

CInPlaceEdit::CInPlaceEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("inPlaceEdit"));
}

bool CInPlaceEdit::event(QEvent* event) {
  // Enter and Esc belong to the edit: no shortcut of the window sees them.
  if (event->type() == QEvent::ShortcutOverride &&
      IsEnterOrEscape(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    setText(QString::fromStdString(saved_.Saved()));
  } else if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  // Leaving the edit commits it.
  if (QWidget* view = parentWidget()) view->setFocus(Qt::OtherFocusReason);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A context menu of the edit is no leaving.
  if (event->reason() == Qt::PopupFocusReason || !isVisible()) return;
  emit editEnded();
  hide();
}

void CInPlaceEdit::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  saved_.OnShown(text().toStdString());
}

}  // namespace tvl
