// Commands are ids. A command goes along a chain of targets (the active view, its document, its
// child frame, the main frame, the application) until one handles it; whether it is enabled or
// checked is asked of the same chain when a menu opens and while the program is idle. A command
// that no target handles is shown disabled.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvl {

// Notification codes that controls send with their id, besides the plain command (0).
enum CommandCode : int {
  kCodeCommand = 0,
  kCodeSelEndOk = 9,  // a combo box's list closed on a chosen entry
};

// The state of one command as its update rule sets it.
struct CommandUi {
  bool enabled = true;
  bool checked = false;
};

class ICommandTarget {
 public:
  virtual ~ICommandTarget() = default;
  // Runs the handler of (id, code); false when this target has none.
  virtual bool OnCommand(unsigned id, int code) = 0;
  // Whether this target has a handler for (id, code), without running it.
  virtual bool HasCommand(unsigned id, int code) const = 0;
  // Runs the update rule of id into `ui`; false when this target has none.
  virtual bool OnUpdateCommand(unsigned id, CommandUi& ui) = 0;
};

// A table of handlers and update rules, for a class to hold and forward to (or derive from).
class CommandMap : public ICommandTarget {
 public:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(unsigned id)>;
  using Update = std::function<void(CommandUi&)>;

  // A command handler with an optional update rule (none: enabled whenever handled).
  void On(unsigned id, Handler handler, Update update = {});
  // A handler for a notification code other than the plain command.
  void OnNotify(unsigned id, int code, Handler handler);
  // An update rule alone (the handler lives further along the chain, or nowhere).
  void OnUpdate(unsigned id, Update update);
  // Handlers for every id from `first` to `last`.
  void OnRange(unsigned first, unsigned last, RangeHandler handler,
               std::function<void(unsigned, CommandUi&)> update = {});

  bool OnCommand(unsigned id, int code) override;
  bool HasCommand(unsigned id, int code) const override;
  bool OnUpdateCommand(unsigned id, CommandUi& ui) override;

 private:
  struct Range {
    unsigned first, last;
    RangeHandler handler;
    std::function<void(unsigned, CommandUi&)> update;
  };
  static unsigned long long Key(unsigned id, int code) {
    return (static_cast<unsigned long long>(static_cast<unsigned>(code)) << 32) | id;
  }
  const Range* FindRange(unsigned id) const;

  std::unordered_map<unsigned long long, Handler> handlers_;
  std::unordered_map<unsigned, Update> updates_;
  std::vector<Range> ranges_;
};

// A chain of targets, first asked first. Null entries are skipped, and a target listed twice is
// asked once.
using CommandChain = std::vector<ICommandTarget*>;

// Sends the command along the chain; false when no target handled it.
bool RouteCommand(const CommandChain& chain, unsigned id, int code = kCodeCommand);
// The command's state: the first target with an update rule decides; without one, the command
// is enabled exactly when some target handles it.
CommandUi QueryCommand(const CommandChain& chain, unsigned id);

// A command's string-table text split into the status-bar prompt and the tooltip: the prompt is
// the text before the first '\n', the tooltip the text after it (empty when there is none).
struct CommandPrompt {
  std::string prompt;
  std::string tooltip;
};
CommandPrompt SplitPrompt(const std::string& text);
// The prompt and tooltip of a command id from the string table.
CommandPrompt LoadCommandPrompt(unsigned id);

// A menu text without its mnemonic marks and without the shortcut after '\t': "打开(&O)...\tCtrl+O"
// gives "打开(O)...". Used where a menu text names a command in plain text.
std::string PlainMenuText(const std::string& text);

}  // namespace tvl
