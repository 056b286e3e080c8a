/*
 * Gives the application a dark look: a proxy over the Fusion style and a dark palette. The proxy
 * answers the submenu delay from a value shared with SetSubmenuDelay(), which it reads on every
 * query, so a change applies to later popups. It also paints switched-on toolbar buttons itself;
 * every other element goes to Fusion.
 */
#include "platform/look_style.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolTip>

namespace tvl {
namespace {

int g_submenuDelay = 500;

class LookStyle : public QProxyStyle {
 public:
  LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    // Read from g_submenuDelay on every query rather than stored in the style, so a later
    // SetSubmenuDelay() call takes effect without installing the style again.
    if (hint == SH_Menu_SubMenuPopupDelay) return g_submenuDelay;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Only checked tool buttons whose parent is a QToolBar get the plate; checked tool buttons
    // elsewhere keep Fusion's drawing.
    if (element == PE_PanelButtonTool && (option->state & State_On) && widget &&
        qobject_cast<const QToolBar*>(widget->parentWidget())) {
      DrawCheckedToolButton(option, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  // A toolbar button that is switched on (traditional conversion, find by name, bold) sits on
  // an amber plate, as the kit's black look shows it; on the dark bars a pressed-in frame alone
  // is hard to see.
  static void DrawCheckedToolButton(const QStyleOption* option, QPainter* painter) {
    const bool enabled = option->state & State_Enabled;
    // Hover counts only on an enabled button; it lightens both gradient stops by 8 percent.
    const bool hot = enabled && (option->state & State_MouseOver);
    QColor top(255, 216, 142), bottom(250, 176, 72), border(214, 130, 40);
    if (hot) {
      top = top.lighter(108);
      bottom = bottom.lighter(108);
    }
    // A disabled button gets a dimmed brown plate and border, replacing the amber colours whatever
    // else was set above.
    if (!enabled) {
      top = QColor(122, 104, 74);
      bottom = QColor(108, 88, 58);
      border = QColor(96, 76, 48);
    }
    // The half-pixel inset puts the one-pixel border on pixel centres, so it is drawn sharp and
    // stays inside the button's rectangle.
    const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(border);
    painter->setBrush(fill);
    painter->drawRoundedRect(r, 2, 2);
    painter->restore();
  }
};

}  // namespace

// A negative delay is stored as 0, so -5 means no delay.
void SetSubmenuDelay(int ms) { g_submenuDelay = ms < 0 ? 0 : ms; }
int SubmenuDelay() { return g_submenuDelay; }

void ApplyBlackLook(QApplication& app) {
  // QApplication takes ownership of the style object, so it is not deleted here.
  app.setStyle(new LookStyle);
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), disabled(120, 120, 120);
  const QColor highlight(62, 110, 190);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(55, 55, 58));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(110, 170, 255));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Light, QColor(80, 80, 84));
  p.setColor(QPalette::Midlight, QColor(65, 65, 68));
  p.setColor(QPalette::Mid, QColor(40, 40, 42));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  // Text in all three roles turns the same grey when disabled, and a disabled selection loses its
  // blue.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 70));
  app.setPalette(p);
  // Tooltips are given the same palette separately, so their dark colours match the rest of the
  // look.
  QToolTip::setPalette(p);
}

}  // namespace tvl
