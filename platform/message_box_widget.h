// The message-box service that shows real boxes (Qt), installed by the program at start-up.
#pragma once

#include "platform/message_box.h"

#include <QString>

class QFont;
class QWidget;

namespace tvl {

// The window a message box belongs to: the one the user is in (the open modal window, else the
// active window), or the main window when none is active.
QWidget* MessageBoxOwner();

class QtMessageBoxes : public IMessageBoxService {
 public:
  // Shows the box modally over its owner, centred on it with its icon, with the caption, icon and
  // buttons asked for; the button texts are the system's.
  MbAnswer Show(const MessageBoxRequest& request) override;
};

// `text` with a break allowed between the characters of every run that cannot be broken and is
// wider than `lineWidth` in `font`: message boxes break such runs at their edge.
QString BreakableText(const QString& text, const QFont& font, int lineWidth);

// The system beep (keys that a read-only pane refuses).
void Beep();
// How many times Beep() ran (tests check that a refused key beeped).
int BeepCount();

}  // namespace tvl
