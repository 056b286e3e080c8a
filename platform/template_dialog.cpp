/*
 * Turns a dialog template into a QDialog of Qt widgets. The constructor picks the window flags and
 * the dialog font, takes base units from that font and calls Build. Build makes one widget per
 * template control, in template order, and records every widget with its template entry in
 * placed_, and each one with an id other than -1 in controls_. It then calls Place to set the
 * pixel geometry and FitTexts to widen the horizontal unit wherever a text is cut. tmpl_ and
 * placed_ point into the template, so the template must outlive the dialog. Button clicks reach
 * the virtual OnOK, OnCancel and OnCommand through OnButton.
 */
#include "platform/template_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <QStyle>

#include "platform/edit_text.h"
#include "platform/image_painter.h"

namespace tvl {
namespace {

// The height of two lines of text in dialog units (a line is 8).
constexpr int kTwoLines = 16;

// Whether a control's text shows whole within it (a label's text on its lines, a button's
// beside its indicator or within its frame, a group box's title).
bool TextFitsControl(const QWidget* w) {
  // A label with no text or with a pixmap counts as fitting. A wrapping label needs the height its
  // text takes at the current width, and any other label its one-line width.
  const QFontMetrics fm = w->fontMetrics();
  const int width = w->width();
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return true;
    if (label->wordWrap()) return label->heightForWidth(width) <= label->height();
    return label->sizeHint().width() <= width;
  }
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    // The text and the button's own margins: not the style's minimum width for a button.
    const QString text = QString(button->text()).remove('&');
    const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                      2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return fm.horizontalAdvance(text) + frame <= width;
  }
  // Check boxes and radio buttons are measured by their size hint, which includes the indicator,
  // and a group box by its minimum size hint, which includes the title. Any other control always
  // counts as fitting.
  if (const auto* button = qobject_cast<const QAbstractButton*>(w))
    return button->text().isEmpty() || button->sizeHint().width() <= width;
  if (const auto* group = qobject_cast<const QGroupBox*>(w))
    return group->title().isEmpty() || group->minimumSizeHint().width() <= width;
  return true;
}

}  // namespace

// The width is the 52 letters' total advance divided by 52 and rounded, so letters 364 pixels wide
// in all give 7. Both units are kept at least 1.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics fm(font);
  static const QString letters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int width = static_cast<int>(std::lround(fm.horizontalAdvance(letters) / 52.0));
  return {std::max(1, width), std::max(1, fm.height())};
}

// Only the point size comes from the template, and only when it is above 0; the family and the
// other attributes stay the application's.
QFont DialogFont(const DialogTemplate& tmpl) {
  QFont f = QApplication::font();
  if (tmpl.pointSize > 0) f.setPointSize(tmpl.pointSize);
  return f;
}

// The font is set before BaseUnitsOf reads font(), so the units come from the dialog's own font,
// and Build runs last because it needs those units. The close button and the system menu appear
// only when the template's style has SystemMenu.
TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent), tmpl_(tmpl) {
  setObjectName(QStringLiteral("dialog%1").arg(tmpl.id));
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (tmpl.style & Dlg::SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  setFont(DialogFont(tmpl));
  units_ = BaseUnitsOf(font());
  setWindowTitle(QString::fromStdString(tmpl.caption));
  Build();
}

// The rect built in the loop only sizes a picture's image; Place sets every control's geometry
// afterwards.
void TemplateDialog::Build() {
  const DialogBaseUnits u = units_;
  QButtonGroup* radios = nullptr;
  QLabel* pendingLabel = nullptr;  // a label whose mnemonic moves the focus to the next control
  for (const DialogControl& c : tmpl_.controls) {
    const QString text = QString::fromStdString(c.text);
    const QRect rect(u.X(c.x), u.Y(c.y), u.X(c.cx), u.Y(c.cy));
    QWidget* w = nullptr;
    const bool tabStop = c.style & Ctl::TabStop;
    switch (c.cls) {
      case ControlClass::Static: {
        auto* l = new QLabel(text, this);
        Qt::Alignment a = Qt::AlignTop;
        a |= (c.style & Ctl::Center) ? Qt::AlignHCenter : (c.style & Ctl::Right) ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
        l->setAlignment(a);
        // Text wraps where the static has room for a second line; one meant as a single line
        // keeps its text on it.
        l->setWordWrap(c.cy >= kTwoLines);
        // The label waits for the next non-static control, which becomes its buddy.
        if (text.contains('&')) pendingLabel = l;
        w = l;
        break;
      }
      case ControlClass::Picture: {
        auto* l = new QLabel(this);
        bool ok = false;
        // A text of # and a number names an image: #130 renders image 130 at the control's pixel
        // size. Any other text leaves the label without a pixmap.
        const unsigned image = text.startsWith('#') ? text.mid(1).toUInt(&ok) : 0;
        if (ok) l->setPixmap(RenderImage(image, rect.size()));
        w = l;
        break;
      }
      case ControlClass::Link: {
        auto* l = new QLabel(text, this);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        l->setOpenExternalLinks(true);
        w = l;
        break;
      }
      case ControlClass::Edit: {
        if (c.style & Ctl::Multiline) {
          auto* e = new QPlainTextEdit(this);
          e->setReadOnly(c.style & Ctl::ReadOnly);
          e->setVerticalScrollBarPolicy((c.style & Ctl::VScroll) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
          e->setHorizontalScrollBarPolicy((c.style & Ctl::HScroll) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
          // With a horizontal-scroll or auto-scroll style, lines run on unwrapped; otherwise they
          // wrap at the widget's width.
          e->setLineWrapMode((c.style & Ctl::HScroll) || (c.style & Ctl::AutoHScroll)
                                 ? QPlainTextEdit::NoWrap
                                 : QPlainTextEdit::WidgetWidth);
          if (c.style & Ctl::NoBorder) e->setFrameShape(QFrame::NoFrame);
          e->setPlainText(QString::fromStdString(ToEditControlText(c.text)));
          w = e;
        } else {
          auto* e = new QLineEdit(text, this);
          e->setReadOnly(c.style & Ctl::ReadOnly);
          e->setFrame(!(c.style & Ctl::NoBorder));
          if (c.style & Ctl::Password) e->setEchoMode(QLineEdit::Password);
          // The validator accepts digits only, and also accepts an empty text.
          if (c.style & Ctl::Number) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
          w = e;
        }
        break;
      }
      case ControlClass::Button: {
        auto* b = new QPushButton(text, this);
        b->setDefault(c.style & Ctl::Default);
        const int id = c.id;
        // The id is copied into the lambda, so each button reports its own template id.
        connect(b, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        w = b;
        break;
      }
      case ControlClass::CheckBox: {
        auto* b = new QCheckBox(text, this);
        const int id = c.id;
        connect(b, &QCheckBox::clicked, this, [this, id] { OnButton(id); });
        w = b;
        break;
      }
      case ControlClass::RadioButton: {
        // A new exclusive group starts at the first radio button and at each one with the Group
        // style. Every radio button after it joins that group, even with other controls in
        // between.
        if (!radios || (c.style & Ctl::Group)) {
          radios = new QButtonGroup(this);
          radios->setExclusive(true);
        }
        auto* b = new QRadioButton(text, this);
        radios->addButton(b);
        const int id = c.id;
        connect(b, &QRadioButton::clicked, this, [this, id] { OnButton(id); });
        w = b;
        break;
      }
      case ControlClass::GroupBox:
        w = new QGroupBox(text, this);
        break;
      case ControlClass::ListBox: {
        auto* l = new QListWidget(this);
        l->setSortingEnabled(c.style & Ctl::Sort);
        l->setSelectionMode((c.style & Ctl::MultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        if (c.style & Ctl::NoBorder) l->setFrameShape(QFrame::NoFrame);
        w = l;
        break;
      }
      case ControlClass::ComboBox: {
        auto* cb = new QComboBox(this);
        // Without the drop-down-list style the box takes typed text, and NoInsert keeps that text
        // from being added as an item.
        cb->setEditable(!(c.style & Ctl::DropDownList));
        cb->setInsertPolicy(QComboBox::NoInsert);
        w = cb;
        break;
      }
      case ControlClass::ListView: {
        auto* t = new QTreeWidget(this);
        t->setRootIsDecorated(false);
        t->setUniformRowHeights(true);
        t->setSelectionMode((c.style & Ctl::MultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        t->header()->setStretchLastSection(true);
        w = t;
        break;
      }
      case ControlClass::Progress: {
        auto* p = new QProgressBar(this);
        p->setTextVisible(false);
        w = p;
        break;
      }
    }
    // Every control is recorded for Place and FitTexts, even one with no id.
    placed_.emplace_back(w, &c);
    if (c.style & Ctl::Disabled) w->setEnabled(false);
    if (c.style & Ctl::Hidden) w->hide();
    // Controls without the tab-stop style take the focus only by a click, so Tab passes over them.
    // Statics, pictures and group boxes keep their default focus policy.
    if (!tabStop && c.cls != ControlClass::Static && c.cls != ControlClass::Picture &&
        c.cls != ControlClass::GroupBox)
      w->setFocusPolicy(Qt::ClickFocus);
    // The first non-static control after a marked label becomes its buddy, so the label's mnemonic
    // moves the focus there.
    if (pendingLabel && w != pendingLabel && c.cls != ControlClass::Static) {
      pendingLabel->setBuddy(w);
      pendingLabel = nullptr;
    }
    w->setObjectName(QStringLiteral("control%1").arg(c.id));
    // A control with id -1 cannot be reached through Control. A repeated id keeps its first
    // control, because emplace does not replace an existing entry.
    if (c.id != -1) controls_.emplace(c.id, w);
  }
  // A label whose mnemonic has no control after it shows its text without the mark.
  if (pendingLabel) pendingLabel->setText(pendingLabel->text().remove('&'));
  Place();
  FitTexts();
}

// Geometry comes from the current units_, so FitTexts can call this again after widening the
// horizontal unit.
void TemplateDialog::Place() {
  const DialogBaseUnits u = units_;
  for (const auto& [w, c] : placed_) {
    const QRect rect(u.X(c->x), u.Y(c->y), u.X(c->cx), u.Y(c->cy));
    if (c->cls == ControlClass::ComboBox) {
      // The template's height includes the dropped list; the box itself keeps its own height.
      w->setGeometry(rect.x(), rect.y(), rect.width(), w->sizeHint().height());
    } else {
      w->setGeometry(rect);
    }
  }
  // A resizable dialog gets only a starting size; any other dialog is fixed at the template's
  // size.
  if (tmpl_.style & Dlg::Resizable) {
    resize(u.X(tmpl_.cx), u.Y(tmpl_.cy));
  } else {
    setFixedSize(u.X(tmpl_.cx), u.Y(tmpl_.cy));
  }
}

void TemplateDialog::FitTexts() {
  // Dialog units come from the Latin letters' average width, while a Chinese text is about two
  // of those a character and a font's Latin letters vary: where a text would be cut, the
  // horizontal unit grows until every text fits, so the dialog widens in proportion.
  const int limit = units_.cx * 2;
  while (units_.cx < limit) {
    const bool fits = std::all_of(placed_.begin(), placed_.end(),
                                  [](const auto& placed) { return TextFitsControl(placed.first); });
    if (fits) return;
    ++units_.cx;
    Place();
  }
}

QWidget* TemplateDialog::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// The types are tried in this order and the first match wins. An unknown id gives a null widget,
// so nothing changes. A link's label gets the plain text, which replaces its link markup.
void TemplateDialog::SetControlText(int id, const std::string& text) {
  QWidget* w = Control(id);
  const QString q = QString::fromStdString(text);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(q);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(q);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    e->setPlainText(QString::fromStdString(ToEditControlText(text)));
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(q);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setEditText(q);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(q);
  }
}

// An unknown id, a list, a tree or a progress bar gives an empty string. A combo box gives its
// current text.
std::string TemplateDialog::ControlText(int id) const {
  QWidget* w = Control(id);
  QString q;
  if (auto* l = qobject_cast<QLabel*>(w)) {
    q = l->text();
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    q = b->text();
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    q = e->toPlainText();
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    q = e->text();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    q = c->currentText();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    q = g->title();
  }
  return q.toStdString();
}

// The link text comes from the template, not from the label, whose text may already hold markup
// from an earlier call. Both the URL and the text are HTML-escaped, and only a label control is
// changed.
void TemplateDialog::SetLinkTarget(int id, const QString& url) {
  if (auto* l = qobject_cast<QLabel*>(Control(id))) {
    const DialogControl* c = tmpl_.Find(id);
    const QString text = c ? QString::fromStdString(c->text) : l->text();
    l->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
  }
}

// 1 and 2 are the values of IDOK and IDCANCEL.
void TemplateDialog::OnButton(int id) {
  if (id == 1) {
    OnOK();
  } else if (id == 2) {
    OnCancel();
  } else {
    OnCommand(id);
  }
}

// Only controls with an id are checked. Hidden and disabled ones are skipped, as are those whose
// focus policy lacks Tab focus. One remaining control that is not a push button makes the result
// false.
bool TemplateDialog::OnlyButtons() const {
  for (const auto& [id, w] : controls_) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (!qobject_cast<QPushButton*>(w)) return false;
  }
  return true;
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  // Controls that take letters (lists, trees, edits) keep them; a button passes them on here.
  const auto held = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  // Only when Alt, Control and Meta are all released: the pressed key is compared with each
  // button's mnemonic shortcut key, and the first match in ascending id order is clicked. Any
  // other key, Esc and Enter included, goes to QDialog.
  if (!held && OnlyButtons()) {
    for (const auto& [id, w] : controls_) {
      auto* button = qobject_cast<QPushButton*>(w);
      if (!button || !button->isVisible() || !button->isEnabled()) continue;
      const QKeySequence mnemonic = button->shortcut();
      if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
        button->animateClick();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
  // The window manager's close button: the dialog decides (it may stay open).
  event->ignore();
  // The event is ignored so that Qt does not close the window itself. The default OnWindowClose
  // runs OnCancel, which ends the dialog with 2.
  OnWindowClose();
}

}  // namespace tvl
