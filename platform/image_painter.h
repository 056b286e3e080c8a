// Images of the program's resources (res/images.cpp) drawn as pixmaps and icons.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tvl {

// The image drawn at `size` (device-independent pixels, sharp on high-density screens); a null
// pixmap when the id names no image.
QPixmap RenderImage(unsigned imageId, QSize size = QSize(16, 16));
// The icon of a command or a pane (16 x 16 and 32 x 32); a null icon when it has none.
QIcon ImageIcon(unsigned imageId);

}  // namespace tvl
