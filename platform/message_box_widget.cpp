#include "platform/message_box_widget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>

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

// A box whose text breaks inside a run that cannot be broken (a long label, a path) where the
// run is longer than a line, so that the run starts where the text stands and fills the lines
// to the box's edge, instead of leaving the line before it nearly empty ("标" alone).
class WrappingMessageBox : public QMessageBox {
 public:
  WrappingMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
      : QMessageBox(icon, caption, text, NoButton, parent), text_(text) {
    // The text is shown as it is, never as markup (a label may hold "<b>").
    setTextFormat(Qt::PlainText);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    BreakLongRuns();
    QMessageBox::showEvent(event);  // sizes the box for the text, and centres it
  }

 private:
  // The box sizes itself whenever its text is set while it is shown, widening itself for its
  // longest run. Its line is the width it takes for a text that may break anywhere; then only
  // the runs longer than that line get breaks (a few rounds settle, should the box narrow).
  void BreakLongRuns() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    setText(BreakableText(text_, label->font(), 1));
    for (int round = 0; round < 4; ++round) {
      layout()->activate();
      const QString next = BreakableText(text_, label->font(), label->contentsRect().width());
      if (next == text()) break;
      setText(next);
    }
  }

  QString text_;
};

}  // namespace

QString BreakableText(const QString& text, const QFont& font, int lineWidth) {
  constexpr QChar kBreak(0x200B);  // zero width space: a break, and nothing to see
  const QFontMetrics fm(font);
  QString out;
  out.reserve(text.size());
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = lines.toNextBoundary();
    if (end < 0) end = text.size();
    const QString run = text.mid(start, end - start);
    start = end;
    // The run's own width, without the blanks or line end that follow it.
    qsizetype ink = run.size();
    while (ink > 0 && run.at(ink - 1).isSpace()) --ink;
    if (lineWidth <= 0 || fm.horizontalAdvance(run.left(ink)) <= lineWidth) {
      out += run;
      continue;
    }
    // Longer than a line: a break between every two of its characters.
    QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, run);
    qsizetype from = 0;
    for (qsizetype to = chars.toNextBoundary(); to > 0; to = chars.toNextBoundary()) {
      out += run.mid(from, to - from);
      if (to < ink) out += kBreak;
      from = to;
    }
  }
  return out;
}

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
  WrappingMessageBox box(ToQt(r.icon), QString::fromStdString(r.caption), QtText(r.text), parent);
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
