// The rules of the INI view's in-place editors: which editor a column gets, which list the
// drop-down combo must hold, how an entry is found, which point sizes are taken, and the text
// that Esc brings back into the edit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvl {

enum class InPlaceEditorKind { None, Combo, Edit };

// Column 1 (font) and 3 (style): the combo; 2 (point size) and 4 (value): the edit; the key and
// the description: none.
InPlaceEditorKind EditorOfColumn(int col);

// The lists the combo holds: the installed font names, or the two style strings.
enum class ComboList { Fonts, Styles };

// The list the combo must be refilled with before it opens on column `col`, holding `count`
// entries now; nullopt when it holds the right one already. The count tells the lists apart: the
// style list has 2 entries, so a combo with fewer than 3 cannot hold the fonts.
std::optional<ComboList> ComboRefill(int col, int count);

// The entries of a list: the font names in their order, or "标准" then "加粗".
std::vector<std::string> ComboEntries(ComboList list, const std::vector<std::string>& fonts);

// The font lists of the font toolbar's box and the in-place combo, from the font families the
// system reports: plain family names ("Nimbus Sans [urw]" becomes "Nimbus Sans"), once each (case
// ignored), without the generic aliases ("Sans Serif", "Monospace" ...), which no game can use,
// sorted (case ignored).
std::vector<std::string> PlainFontFamilies(const std::vector<std::string>& families);

// The index of the first entry equal to `text`, case ignored; -1 when none is.
int FindComboEntry(const std::vector<std::string>& entries, std::string_view text);

// The point sizes the in-place edit takes.
inline constexpr int kMinPointSize = 4;
inline constexpr int kMaxPointSize = 72;
// Whether the number at the start of `text` (0 when there is none) is a size from 4 to 72.
bool IsPointSizeAllowed(std::string_view text);

// The text that Esc restores in the in-place edit: taken each time the edit is shown.
class InPlaceEditText {
 public:
  void OnShown(std::string current) { saved_ = std::move(current); }
  const std::string& Saved() const { return saved_; }

 private:
  std::string saved_;
};

}  // namespace tvl
