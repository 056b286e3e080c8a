/*
 * Draws the program's image resources: each image is a small drawing script, and Draw() runs it on
 * a painter that RenderImage() has already scaled from a 16 by 16 design grid to the requested
 * size. Pen and fill set by earlier steps carry over to every later shape until they are set
 * again. ImageIcon() puts two sizes into one icon.
 */
#include "platform/image_painter.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include "platform/resource_types.h"
#include "platform/resources.h"

namespace tvl {
namespace {

// "-" gives an invalid colour, which apply() turns into no brush or no pen; any other text goes to
// QColor as it stands.
QColor ParseColor(const QString& s) { return s == "-" ? QColor() : QColor(s); }

void Draw(QPainter& p, const QString& ops, QSizeF target) {
  QSizeF design(16, 16);
  QColor fill, pen;
  qreal penWidth = 1;
  // Steps are separated by semicolons; the first character is the operation and the rest are
  // space-separated numbers, so "r 2 2 12 12" is a rectangle.
  const QStringList steps = ops.split(';', Qt::SkipEmptyParts);
  auto apply = [&] {
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    if (pen.isValid()) {
      QPen qpen(pen, penWidth);
      qpen.setCapStyle(Qt::RoundCap);
      qpen.setJoinStyle(Qt::RoundJoin);
      p.setPen(qpen);
    } else {
      p.setPen(Qt::NoPen);
    }
  };
  for (const QString& raw : steps) {
    const QString step = raw.trimmed();
    if (step.isEmpty()) continue;
    const QChar op = step[0];
    const QString rest = step.mid(1).trimmed();
    const QStringList a = rest.split(' ', Qt::SkipEmptyParts);
    // An argument that is missing reads as 0.
    auto n = [&](int i) { return i < a.size() ? a[i].toDouble() : 0.0; };
    if (op == 's') {
      design = QSizeF(n(0), n(1));
      // 's' replaces the scale RenderImage() set up with target/design, so "s 32 32" at a 16-pixel
      // target scales by 0.5.
      p.resetTransform();
      p.scale(target.width() / design.width(), target.height() / design.height());
      continue;
    }
    if (op == 'f') {
      fill = ParseColor(rest);
      continue;
    }
    if (op == 'p') {
      pen = ParseColor(rest);
      continue;
    }
    if (op == 'w') {
      penWidth = n(0);
      continue;
    }
    apply();
    if (op == 'r') {
      // The half-unit offset and the shrink by one put a one-unit pen's stroke inside the box: "r
      // 0 0 16 16" strokes the rectangle 0.5,0.5 to 15.5,15.5.
      p.drawRect(QRectF(n(0) + 0.5, n(1) + 0.5, n(2) - 1, n(3) - 1));
    } else if (op == 'e') {
      p.drawEllipse(QRectF(n(0) + 0.5, n(1) + 0.5, n(2) - 1, n(3) - 1));
    } else if (op == 'l') {
      p.drawLine(QPointF(n(0), n(1)), QPointF(n(2), n(3)));
    } else if (op == 'g') {
      QPolygonF poly;
      for (int i = 0; i + 1 < a.size(); i += 2) poly << QPointF(n(i), n(i + 1));
      p.drawPolygon(poly);
    } else if (op == 't') {
      // "t x y size text": the text is everything after the third number.
      const QString text = a.mid(3).join(' ');
      QFont f = QGuiApplication::font();
      f.setBold(true);
      f.setPixelSize(std::max(1, static_cast<int>(n(2))));
      QPainterPath path;
      path.addText(QPointF(n(0), n(1)), f, text);
      p.setPen(Qt::NoPen);
      p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::black));
      p.drawPath(path);
    }
  }
}

}  // namespace

QPixmap RenderImage(unsigned imageId, QSize size) {
  const ImageResource* res = FindImageResource(imageId);
  if (!res || size.isEmpty()) return {};
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  // The pixmap has size times the device pixel ratio in real pixels, so at ratio 2 a 16 by 16
  // request is 32 by 32 underneath.
  QPixmap pm(size * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / 16.0, size.height() / 16.0);
  Draw(p, QString::fromUtf8(res->ops), QSizeF(size));
  return pm;
}

QIcon ImageIcon(unsigned imageId) {
  if (!FindImageResource(imageId)) return {};
  QIcon icon;
  icon.addPixmap(RenderImage(imageId, QSize(16, 16)));
  icon.addPixmap(RenderImage(imageId, QSize(32, 32)));
  return icon;
}

}  // namespace tvl
