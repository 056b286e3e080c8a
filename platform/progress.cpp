/*
 * Holds the one process-wide progress sink behind StatusProgress(); a do-nothing sink serves until
 * one is installed, and again after nullptr.
 */
#include "platform/progress.h"

namespace tvl {
namespace {

class NullProgress : public IProgressSink {
 public:
  void EnableStatusProgress(int) override {}
  void SetStatusProgress(int) override {}
};

NullProgress g_null;
IProgressSink* g_sink = &g_null;

}  // namespace

IProgressSink& StatusProgress() { return *g_sink; }
void SetStatusProgressSink(IProgressSink* sink) { g_sink = sink ? sink : &g_null; }

}  // namespace tvl
