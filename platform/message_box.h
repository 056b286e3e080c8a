// The system's message boxes: text, caption, icon, buttons, answer. Code calls the service; the
// program installs one that shows real boxes, tests install a recording, scripted stand-in.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tvl {

enum class MbIcon { None, Error, Warning, Information, Question };
enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MbAnswer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MbIcon icon = MbIcon::None;
  MbButtons buttons = MbButtons::Ok;
  // The button that Enter presses; the first (Ok or Yes) when not given.
  std::optional<MbAnswer> defaultButton = std::nullopt;
  bool operator==(const MessageBoxRequest&) const = default;
};

class IMessageBoxService {
 public:
  virtual ~IMessageBoxService() = default;
  virtual MbAnswer Show(const MessageBoxRequest& request) = 0;
};

// The installed service; by default one that writes the box to standard error and answers as
// Enter would (the default button).
IMessageBoxService& MessageBoxes();
// Installs a service (nullptr restores the default). The caller keeps ownership.
void SetMessageBoxService(IMessageBoxService* service);

// A box of a window: the caption is given.
MbAnswer ShowMessage(const std::string& text, const std::string& caption, MbIcon icon,
                     MbButtons buttons = MbButtons::Ok,
                     std::optional<MbAnswer> defaultButton = std::nullopt);
// An application box: the caption is the application name (string 57344).
MbAnswer AppMessageBox(const std::string& text, MbIcon icon, MbButtons buttons = MbButtons::Ok);

// Records every box and answers from a script; when the script is empty it answers as Enter
// would (the default button).
class RecordingMessageBoxes : public IMessageBoxService {
 public:
  MbAnswer Show(const MessageBoxRequest& request) override;

  std::vector<MessageBoxRequest> shown;  // every box, in order
  std::deque<MbAnswer> script;           // the answers still to give, in order
};

// Installs a service for the lifetime of the object (tests).
class ScopedMessageBoxService {
 public:
  explicit ScopedMessageBoxService(IMessageBoxService* service);
  ~ScopedMessageBoxService();
  ScopedMessageBoxService(const ScopedMessageBoxService&) = delete;
  ScopedMessageBoxService& operator=(const ScopedMessageBoxService&) = delete;

 private:
  IMessageBoxService* previous_;
};

}  // namespace tvl
