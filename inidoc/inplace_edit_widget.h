// The INI view's in-place editors, laid over a cell of its list: the drop-down list
// CInPlaceComboBox for the font (column 1) and the style (column 3), and the edit CInPlaceEdit for
// the point size (column 2) and the value (column 4). Both hide themselves when they lose the
// keyboard focus; the view commits what they hold (inidoc/gnrl_view.h).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "inidoc/inplace_edit.h"

class QComboBox;

namespace tvl {

// The installed fonts as the font lists show them (PlainFontFamilies): one function for the font
// toolbar's box 1047 and the in-place combo.
std::vector<std::string> InstalledFontNames();

// Shows a font named in the file: selects its entry, or, for a font that is not installed,
// selects none and shows the name as written, so that it is kept unless the user picks another.
void ShowFontName(QComboBox& combo, const std::string& name);

class CInPlaceComboBox : public QComboBox {
  Q_OBJECT
 public:
  // The installed font names are taken once, here.
  explicit CInPlaceComboBox(QWidget* parent = nullptr);

  // Refills the list with the font names (`fonts`) or with the two style strings.
  void FillItems(bool fonts);
  // The entries the combo holds now.
  std::vector<std::string> Entries() const;
  const std::vector<std::string>& FontNames() const { return fontNames_; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::vector<std::string> fontNames_;
};

class CInPlaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CInPlaceEdit(QWidget* parent = nullptr);

  // The text Esc brings back: the text the edit held when it was last shown.
  const std::string& SavedText() const { return saved_.Saved(); }

 signals:
  // The edit lost the keyboard focus while shown: the view commits its text. The edit hides
  // itself right after.
  void editEnded();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  InPlaceEditText saved_;
};

}  // namespace tvl
