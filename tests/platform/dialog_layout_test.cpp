// Every dialog template, built as the program builds it, shows every text whole and fits the
// screen: at scale 1 on a screen of 1280 x 720, and at QT_SCALE_FACTOR=2 on one of 1600 x 1000
// (each in a process of its own, since Qt reads the scale once). And a message box is wide enough for its caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextLayout>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/message_box_widget.h"
#include "platform/resources.h"
#include "platform/template_dialog.h"
#include "res/dialogs_compare.h"
#include "res/dialogs_editor.h"
#include "res/dialogs_inidoc.h"
#include "res/dialogs_items.h"
#include "tests/common/modal_guard.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

// Every template of the program: resource ids are 16 bits.
std::vector<const DialogTemplate*> AllTemplates() {
  std::vector<const DialogTemplate*> all;
  for (unsigned id = 1; id <= 0xFFFF; ++id) {
    for (const DialogTemplate* t :
         {FindDialogTemplate(id), FindEditorDialogTemplate(id), FindInidocDialogTemplate(id),
          FindItemDialogTemplate(id), FindCompareDialogTemplate(id)}) {
      if (t) all.push_back(t);
    }
  }
  return all;
}

QString Shown(QString text) { return text.remove('&'); }

// Why a control's text does not show whole in it; empty when it does. Measured with the
// style's own rectangles for the text.
std::string Cut(QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  QStyle* style = w->style();
  auto tooWide = [](const QString& text, int need, int room) {
    return need > room ? "\"" + text.toStdString() + "\" needs " + std::to_string(need) +
                             " px, has " + std::to_string(room)
                       : std::string();
  };
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
    const QString text = label->textFormat() == Qt::RichText || label->text().startsWith('<')
                             ? QString()
                             : Shown(label->text());
    if (label->wordWrap()) {
      const int need = label->heightForWidth(label->width());
      return need > label->height() ? "\"" + label->text().toStdString() + "\" needs " +
                                          std::to_string(need) + " px of height, has " +
                                          std::to_string(label->height())
                                    : std::string();
    }
    if (text.isEmpty()) return {};
    return tooWide(text, fm.horizontalAdvance(text), label->contentsRect().width());
  }
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    return tooWide(Shown(button->text()), fm.horizontalAdvance(Shown(button->text())),
                   room.width());
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = style->subElementRect(qobject_cast<QCheckBox*>(w)
                                                 ? QStyle::SE_CheckBoxContents
                                                 : QStyle::SE_RadioButtonContents,
                                             &opt, button);
    return tooWide(Shown(button->text()), fm.horizontalAdvance(Shown(button->text())),
                   std::min(room.right() + 1, button->width()) - room.left());
  }
  if (auto* group = qobject_cast<QGroupBox*>(w)) {
    if (group->title().isEmpty()) return {};
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel,
                                              group);
    return tooWide(Shown(group->title()), label.left() + fm.horizontalAdvance(Shown(group->title())),
                   group->width());
  }
  return {};
}

// Builds every template and returns what is cut, one line each.
std::vector<std::string> CutTexts(QSize screen) {
  std::vector<std::string> cut;
  for (const DialogTemplate* t : AllTemplates()) {
    TemplateDialog dlg(*t);
    dlg.show();
    const std::string name = std::to_string(t->id) + " \"" + t->caption + "\" ";
    for (QWidget* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const std::string why = Cut(w);
      if (!why.empty()) cut.push_back(name + w->objectName().toStdString() + ": " + why);
    }
    // The whole dialog, with a title bar, on the screen (in device pixels).
    const double scale = dlg.devicePixelRatioF();
    const QSize device = (QSizeF(dlg.size()) * scale).toSize() + QSize(0, 40);
    if (device.width() > screen.width() || device.height() > screen.height())
      cut.push_back(name + "is larger than the screen");
    dlg.hide();
  }
  return cut;
}

int CheckDialogsAtScale(const char* scale) {
  setenv("QT_SCALE_FACTOR", scale, 1);
  static int argc = 1;
  static char name[] = "tvl_layout_check";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  int failures = 0;
  if (AllTemplates().size() < 8) {
    std::fprintf(stderr, "templates missing\n");
    ++failures;
  }
  if (std::abs(qApp->devicePixelRatio() - std::atof(scale)) > 0.01) {
    std::fprintf(stderr, "scale %f\n", qApp->devicePixelRatio());
    ++failures;
  }
  // The screens the program was tried on: 1280 x 720, and 1600 x 1000 at scale 2.
  const QSize screen = std::atof(scale) > 1 ? QSize(1600, 1000) : QSize(1280, 720);
  for (const std::string& line : CutTexts(screen)) {
    std::fprintf(stderr, "%s\n", line.c_str());
    ++failures;
  }
  return failures;
}

[[noreturn]] void ExitWithDialogsChecked(const char* scale) {
  const int failures = CheckDialogsAtScale(scale);
  std::fflush(stderr);
  std::_Exit(failures == 0 ? 0 : 1);
}

TEST(DialogLayout, EveryTextOfEveryTemplateFitsItsControl) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithDialogsChecked("1"), ::testing::ExitedWithCode(0), "");
}

TEST(DialogLayout, EveryTextOfEveryTemplateFitsItsControlAtScale2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithDialogsChecked("2"), ::testing::ExitedWithCode(0), "");
}

// A box with a short text under the application's name as caption ("Exception Error No. 007"):
// wide enough for the caption in a bold title font beside the window manager's icon and three
// buttons (each about a line high) and its margins.
TEST(DialogLayout, AMessageBoxHoldsItsCaption) {
  tvltest::TestApp();
  QMessageBox* shown = nullptr;
  tvltest::ModalScript<QMessageBox> script([&](QMessageBox* box) {
    shown = box;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    EXPECT_EQ(box->windowTitle().toStdString(), "TVLResEditor");
    EXPECT_GE(box->width(), fm.horizontalAdvance(box->windowTitle()) + 7 * fm.height());
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
    if (box->isVisible()) box->done(0);
  });
  QtMessageBoxes boxes;
  boxes.Show({"Exception Error No. 007", "TVLResEditor", MbIcon::None, MbButtons::Ok});
  EXPECT_NE(shown, nullptr);
}

// The lines a label's text takes at its width, word-wrapped as the label draws it (breaks
// without width left out).
std::vector<QString> WrappedLines(const QLabel& label) {
  const QString text = label.text();
  QTextLayout layout(text, label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const int width = label.contentsRect().width();
  std::vector<QString> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    EXPECT_LE(line.naturalTextWidth(), width) << lines.size();
    lines.push_back(text.mid(line.textStart(), line.textLength()).remove(QChar(0x200B)));
  }
  layout.endLayout();
  return lines;
}

// The message about a label too long for the format, with a 60-column label that has no break:
// the label starts on the first line after "标签“" and breaks at the box's edge; the text is
// the message's own, whatever the breaks. A text with room keeps its lines.
TEST(DialogLayout, AMessageBoxBreaksARunLongerThanALineInsideIt) {
  tvltest::TestApp();
  const QString longLabel =
      QString::fromUtf8("标签“QM:") + QString(57, 'a') +
      QString::fromUtf8("”的名称超过 255 字节，CSF 格式不能容纳。");
  const QString shortText =
      QString::fromUtf8("查找结束！如果未找到 [ title ]，请确认输入正确！");
  for (const QString& text : {longLabel, shortText}) {
    SCOPED_TRACE(text.toStdString());
    bool shown = false;
    tvltest::ModalScript<QMessageBox> script([&](QMessageBox* box) {
      shown = true;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), text);
      const std::vector<QString> lines = WrappedLines(*label);
      ASSERT_FALSE(lines.empty());
      if (text == longLabel) {
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("标签“QM:aaaa")))
            << lines[0].toStdString();
      } else {
        EXPECT_EQ(label->text(), text);
      }
      box->buttons().front()->click();
    });
    QtMessageBoxes boxes;
    boxes.Show({text.toStdString(), "错误", MbIcon::Error, MbButtons::Ok});
    EXPECT_TRUE(shown);
  }
}

// Breaks go only inside runs wider than the line, between their characters, never before the
// blanks that follow them.
TEST(DialogLayout, BreakableTextBreaksOnlyRunsLongerThanALine) {
  tvltest::TestApp();
  const QFont font = QApplication::font();
  const QFontMetrics fm(font);
  const QString word(20, 'w');
  const int line = fm.horizontalAdvance(word) - 1;
  const QChar zw(0x200B);
  QString brokenWord;
  for (int i = 0; i < word.size(); ++i) brokenWord += i ? QString(zw) + 'w' : QString("w");
  const struct {
    QString text;
    QString expected;
  } cases[] = {
      {"short words stay", "short words stay"},
      {word + " x", brokenWord + " x"},
      {QString::fromUtf8("标") + word + QString::fromUtf8("的"),
       QString::fromUtf8("标") + brokenWord + QString::fromUtf8("的")},
      {QString(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BreakableText(c.text, font, line), c.expected) << c.text.toStdString();
  EXPECT_EQ(BreakableText(word, font, 0), word);
}

}  // namespace
}  // namespace tvl
