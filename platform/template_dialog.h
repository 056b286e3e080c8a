// A dialog built from its template (res/ data): every control at its place in dialog units,
// turned into pixels from the dialog font's average character size, and reached by its id.
// Buttons send their ids: IDOK (1) runs OnOK, IDCANCEL (2) and the Esc key run OnCancel, any
// other id OnCommand. Closing the window with the window manager's close button runs
// OnWindowClose (OnCancel unless a dialog says otherwise).
#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/resource_types.h"

namespace tvl {

class TemplateDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TemplateDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);

  const DialogTemplate& Template() const { return tmpl_; }
  DialogBaseUnits BaseUnits() const { return units_; }

  // The control of an id; nullptr when the template has none.
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // The text of a control: label, button, edit (multi-line edits take CR LF line ends), combo
  // box edit text.
  void SetControlText(int id, const std::string& text);
  std::string ControlText(int id) const;
  // The target of a link control.
  void SetLinkTarget(int id, const QString& url);

  // Runs the dialog modally; IDOK, IDCANCEL or the code given to EndDialog.
  int DoModal() { return exec(); }
  void EndDialog(int result) { done(result); }

  // The Esc key and IDCANCEL.
  void reject() override { OnCancel(); }

 protected:
  virtual void OnOK() { EndDialog(1); }
  virtual void OnCancel() { EndDialog(2); }
  // A button other than IDOK and IDCANCEL.
  virtual void OnCommand(int id) {}
  virtual void OnWindowClose() { OnCancel(); }

  void closeEvent(QCloseEvent* event) override;
  // In a dialog made only of buttons, a plain letter presses the button it underlines, as in a
  // message box.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether every control that takes the keyboard is a push button.
  bool OnlyButtons() const;
  void Build();
  // Puts every control at its place from the base units, and sizes the dialog.
  void Place();
  // Widens the horizontal unit until every control's text fits in its control.
  void FitTexts();
  void OnButton(int id);

  const DialogTemplate& tmpl_;
  DialogBaseUnits units_;
  std::map<int, QWidget*> controls_;
  std::vector<std::pair<QWidget*, const DialogControl*>> placed_;
};

// The base units of a dialog font: the average width of the Latin letters and the line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// The font a template names, mapped to the application's font family at the template's size.
QFont DialogFont(const DialogTemplate& tmpl);

}  // namespace tvl
