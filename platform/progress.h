// The status-bar progress that long reads report (0 to 100 in the first status pane). The main
// frame installs a sink that drives its bar; by default reports go nowhere.
#pragma once

namespace tvl {

class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  // A range above 0 shows the bar with that range; a range of -1 takes it away.
  virtual void EnableStatusProgress(int range) = 0;
  virtual void SetStatusProgress(int pos) = 0;
};

IProgressSink& StatusProgress();
// Installs a sink (nullptr restores the silent default). The caller keeps ownership.
void SetStatusProgressSink(IProgressSink* sink);

}  // namespace tvl
