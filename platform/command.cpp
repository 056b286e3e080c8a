/*
 * Implements the command table and its routing. Handlers are keyed by id and notification code,
 * update rules by id alone, and ranges are searched in the order they were added. RouteCommand and
 * QueryCommand walk a chain of targets with nulls and repeats removed. The remaining helpers split
 * a string-table text and strip menu marks.
 */
#include "platform/command.h"

#include <algorithm>

#include "platform/resources.h"

namespace tvl {

// Registering an id again replaces its handler; an empty update leaves any earlier rule for the id
// in place.
void CommandMap::On(unsigned id, Handler handler, Update update) {
  handlers_[Key(id, kCodeCommand)] = std::move(handler);
  if (update) updates_[id] = std::move(update);
}

void CommandMap::OnNotify(unsigned id, int code, Handler handler) {
  handlers_[Key(id, code)] = std::move(handler);
}

void CommandMap::OnUpdate(unsigned id, Update update) { updates_[id] = std::move(update); }

void CommandMap::OnRange(unsigned first, unsigned last, RangeHandler handler,
                         std::function<void(unsigned, CommandUi&)> update) {
  // Ranges are neither merged nor checked for overlap: FindRange returns the first one added that
  // contains the id.
  ranges_.push_back({first, last, std::move(handler), std::move(update)});
}

const CommandMap::Range* CommandMap::FindRange(unsigned id) const {
  for (const auto& r : ranges_)
    if (id >= r.first && id <= r.last) return &r;
  return nullptr;
}

// An exact (id, code) handler wins over a range, and ranges answer only plain commands. A
// registered but empty handler still counts as handled, which stops the chain.
bool CommandMap::OnCommand(unsigned id, int code) {
  if (const auto it = handlers_.find(Key(id, code)); it != handlers_.end()) {
    // A copy: the handler may change this map (or destroy its owner's state) while it runs.
    const Handler h = it->second;
    if (h) h();
    return true;
  }
  if (code == kCodeCommand) {
    if (const Range* r = FindRange(id)) {
      const RangeHandler h = r->handler;
      if (h) h(id);
      return true;
    }
  }
  return false;
}

bool CommandMap::HasCommand(unsigned id, int code) const {
  if (handlers_.count(Key(id, code))) return true;
  return code == kCodeCommand && FindRange(id) != nullptr;
}

// The notification code plays no part here; a range without an update rule gives false even when
// it has a handler.
bool CommandMap::OnUpdateCommand(unsigned id, CommandUi& ui) {
  if (const auto it = updates_.find(id); it != updates_.end()) {
    it->second(ui);
    return true;
  }
  if (const Range* r = FindRange(id); r && r->update) {
    r->update(id, ui);
    return true;
  }
  return false;
}

namespace {

// The chain without nulls and repeats, in order.
CommandChain Distinct(const CommandChain& chain) {
  CommandChain out;
  for (auto* t : chain)
    if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

}  // namespace

bool RouteCommand(const CommandChain& chain, unsigned id, int code) {
  for (auto* t : Distinct(chain))
    if (t->OnCommand(id, code)) return true;
  return false;
}

CommandUi QueryCommand(const CommandChain& chain, unsigned id) {
  const CommandChain targets = Distinct(chain);
  for (auto* t : targets) {
    CommandUi ui;
    if (t->OnUpdateCommand(id, ui)) return ui;
  }
  // Example: with no rule anywhere, a chain whose second target did On(5, h) gives enabled=true,
  // checked=false; with no handler anywhere the command is disabled.
  CommandUi ui;
  ui.enabled = std::any_of(targets.begin(), targets.end(),
                           [id](ICommandTarget* t) { return t->HasCommand(id, kCodeCommand); });
  return ui;
}

CommandPrompt SplitPrompt(const std::string& text) {
  const auto nl = text.find('\n');
  if (nl == std::string::npos) return {text, {}};
  return {text.substr(0, nl), text.substr(nl + 1)};
}

CommandPrompt LoadCommandPrompt(unsigned id) { return SplitPrompt(LoadResString(id)); }

// Example: "&Save\tCtrl+S" gives "Save"; "A&&B" gives "A&B"; a trailing lone '&' is dropped.
std::string PlainMenuText(const std::string& text) {
  std::string out;
  const std::string shown = text.substr(0, text.find('\t'));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '&') {
      if (i + 1 < shown.size() && shown[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += shown[i];
  }
  return out;
}

}  // namespace tvl
