// Text import into a loaded table: it either refuses the file and changes nothing, or replaces
// values only (no item, value, name or extra value comes or goes, no undo step) and the table
// still saves.
#include <cstdint>
#include <vector>

#include "csf/resource_doc.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_table.h"
#include "platform/message_box.h"
#include "platform/random_source.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordingMessageBoxes boxes;
  static ScopedMessageBoxService scope(&boxes);
  static FixedRandom random;
  SetRandomSource(&random);
  random.values = {tvlfuzz::kImportTableDraw};
  boxes.shown.clear();

  CTVLResEditorDoc doc;
  static const Bytes table = tvlfuzz::ImportTableFile();
  FUZZ_CHECK(doc.LoadFromBytes(table));
  const std::vector<CResItem> before = doc.GetItems();

  const bool imported = doc.ImportTextBytes(tvlfuzz::AsSpan(data, size), "fuzz.txt");
  const std::vector<CResItem>& after = doc.GetItems();
  FUZZ_CHECK(!doc.CanUndo() && !doc.CanRedo());
  if (!imported) {
    FUZZ_CHECK(after == before);
    FUZZ_CHECK(!boxes.shown.empty());  // the user is told why
    return 0;
  }
  FUZZ_CHECK(after.size() == before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    FUZZ_CHECK(after[i].m_strName == before[i].m_strName);
    FUZZ_CHECK(after[i].m_aValues.size() == before[i].m_aValues.size());
    FUZZ_CHECK(after[i].m_aExtras == before[i].m_aExtras);
    FUZZ_CHECK(after[i].m_nPos == before[i].m_nPos);
  }
  boxes.shown.clear();
  Bytes saved;
  FUZZ_CHECK(doc.SaveToBytes(saved));
  FUZZ_CHECK(boxes.shown.empty());
  return 0;
}
