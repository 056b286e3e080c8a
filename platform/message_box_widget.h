// The message-box service that shows real boxes (Qt), installed by the program at start-up.
#pragma once

#include "platform/message_box.h"

namespace tvl {

class QtMessageBoxes : public IMessageBoxService {
 public:
  // Shows the box modally over the active window, with the caption, icon and buttons asked for;
  // the button texts are the system's.
  MbAnswer Show(const MessageBoxRequest& request) override;
};

// The system beep (keys that a read-only pane refuses).
void Beep();
// How many times Beep() ran (tests check that a refused key beeped).
int BeepCount();

}  // namespace tvl
