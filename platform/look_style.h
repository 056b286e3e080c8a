// The program's look: Qt's Fusion style with a black palette, in place of the docking kit's black
// theme (toolbar buttons that are switched on sit on an amber plate); and the submenu delay that
// the profile may set.
#pragma once

class QApplication;

namespace tvl {

// Applies the black look to the whole application (style, palette, tooltip colours).
void ApplyBlackLook(QApplication& app);
// The delay in milliseconds before a submenu opens.
void SetSubmenuDelay(int ms);
int SubmenuDelay();

}  // namespace tvl
