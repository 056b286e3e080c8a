/*
 * Reads an import file into records, turns each record into a row for the list, and marks the
 * records of the rows the user picked. Load clears and refills m_items. RowAt and OnOK index
 * m_items by row and check the bounds first.
 */
#include "compare/import_select.h"

#include <algorithm>

#include "compare/csd_file.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/open_file.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {
constexpr std::size_t kValueWholeWidth = 50;
constexpr std::size_t kValueCutWidth = 48;
constexpr char kOpenError[] = "Exception Error No. 013";
constexpr char kRowError[] = "Setup match item error. Code [I0001]";
}  // namespace

std::string ShortValue(std::string_view value) {
  // The byte size is tested first, so a short value is never measured. A value 60 columns wide
  // becomes its first 48 columns plus "...".
  if (value.size() <= kValueWholeWidth || DisplayWidth(value) <= kValueWholeWidth)
    return std::string(value);
  std::string out(CutToWidth(value, kValueCutWidth));
  out += "...";
  return out;
}

bool ImportSelectForm::Load() {
  m_items.clear();
  m_bLoaded = false;
  OfferWholeCopy(m_strPath);
  Bytes data;
  // On a read failure m_items stays empty and m_bLoaded false, as Load set them above.
  if (!ReadWholeFile(m_strPath, data)) {
    AppMessageBox(kOpenError, MbIcon::None);
    return false;
  }
  m_bLoaded = ReadImportFile(data, m_items);
  return m_bLoaded;
}

ImportSelectForm::Row ImportSelectForm::RowAt(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  const ImportItem& item = m_items[static_cast<std::size_t>(row)];
  return {DecodeForDisplay(item.strLabel), ShortValue(item.strValue)};
}

bool ImportSelectForm::OnOK(std::vector<int> selectedRows) {
  if (selectedRows.empty()) {
    ShowMessage(LoadResString(IDS_IMPORT_NONE_SELECTED), LoadResString(IDS_CAPTION_INFO),
                MbIcon::Information);
    return false;
  }
  // Sorting and removing duplicates means a row given twice is handled once, so a bad row is
  // reported only once.
  std::sort(selectedRows.begin(), selectedRows.end());
  selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
  for (int row : selectedRows) {
    // A bad row is reported and skipped. The other rows are still marked and OK still closes the
    // dialog.
    if (row < 0 || row >= RowCount()) {
      AppMessageBox(kRowError, MbIcon::None);
      continue;
    }
    m_items[static_cast<std::size_t>(row)].bSelected = 1;
  }
  return true;
}

}  // namespace tvl
