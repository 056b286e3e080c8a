#include "platform/message_box_widget.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "platform/application.h"
#include "platform/mdi_frame.h"
#include "platform/qt_text.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

QMessageBox::Icon ToQt(MbIcon icon) {
  switch (icon) {
    case MbIcon::Error: return QMessageBox::Critical;
    case MbIcon::Warning: return QMessageBox::Warning;
    case MbIcon::Information: return QMessageBox::Information;
    case MbIcon::Question: return QMessageBox::Question;
    case MbIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QString Text(unsigned id) { return QString::fromStdString(LoadResString(id)); }

// A box with a short text is narrow, and the window manager then cuts its caption between its
// icon and its buttons ("TVL… itor"). The box is made wide enough for the caption in a bold
// title font, beside room for the window manager's icon and buttons.
void ReserveCaptionWidth(QMessageBox& box) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(box.windowTitle()) + 8 * fm.height();
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

}  // namespace

QWidget* MessageBoxOwner() {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (w && w->isVisible() && w->windowType() != Qt::Popup) return w->window();
  }
  // Between windows (a dialog just closed, the window system not yet done activating the next):
  // the window the user works in is the main window.
  Application* app = Application::Instance();
  QWidget* main = app ? app->GetMainFrame() : nullptr;
  return main && main->isVisible() ? main : nullptr;
}

MbAnswer QtMessageBoxes::Show(const MessageBoxRequest& r) {
  QWidget* parent = MessageBoxOwner();
  // The text may name a file with a carried byte (QtText shows it as one mark).
  QMessageBox box(ToQt(r.icon), QString::fromStdString(r.caption), QtText(r.text),
                  QMessageBox::NoButton, parent);
  ReserveCaptionWidth(box);
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  switch (r.buttons) {
    case MbButtons::Ok:
      ok = box.addButton(Text(IDS_BUTTON_OK), QMessageBox::AcceptRole);
      box.setEscapeButton(ok);
      break;
    case MbButtons::OkCancel:
      ok = box.addButton(Text(IDS_BUTTON_OK), QMessageBox::AcceptRole);
      cancel = box.addButton(Text(IDS_BUTTON_CANCEL), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
    case MbButtons::YesNo:
      yes = box.addButton(Text(IDS_BUTTON_YES), QMessageBox::YesRole);
      no = box.addButton(Text(IDS_BUTTON_NO), QMessageBox::NoRole);
      break;
    case MbButtons::YesNoCancel:
      yes = box.addButton(Text(IDS_BUTTON_YES), QMessageBox::YesRole);
      no = box.addButton(Text(IDS_BUTTON_NO), QMessageBox::NoRole);
      cancel = box.addButton(Text(IDS_BUTTON_CANCEL), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
  }
  QPushButton* byDefault = ok ? ok : yes;
  if (r.defaultButton == MbAnswer::No && no) byDefault = no;
  if (r.defaultButton == MbAnswer::Cancel && cancel) byDefault = cancel;
  box.setDefaultButton(byDefault);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == yes) return MbAnswer::Yes;
  if (clicked && clicked == no) return MbAnswer::No;
  if (clicked && clicked == ok) return MbAnswer::Ok;
  if (clicked && clicked == cancel) return MbAnswer::Cancel;
  // Closed without a button: what Esc would give.
  if (r.buttons == MbButtons::YesNo) return MbAnswer::No;
  return cancel ? MbAnswer::Cancel : MbAnswer::Ok;
}

namespace {
int g_beeps = 0;
}  // namespace

void Beep() {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() { return g_beeps; }

}  // namespace tvl
