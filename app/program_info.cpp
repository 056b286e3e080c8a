/*
 * Picks the caption, toggle-button text and body for the current view. The caption and the button
 * text swap, so the button always names the other view.
 */
#include "app/program_info.h"

#include "platform/resources.h"
#include "res/resource.h"

namespace tvl {

std::string ProgramInfo::Caption() const {
  return m_bShowStatement ? m_strCaption : LoadResString(IDS_GAMES_CAPTION);
}

std::string ProgramInfo::ButtonText() const {
  return m_bShowStatement ? LoadResString(IDS_GAMES_CAPTION) : m_strCaption;
}

std::string ProgramInfo::Text() const {
  return LoadResString(m_bShowStatement ? IDS_PROGRAM_STATEMENT : IDS_SUPPORTED_GAMES);
}

}  // namespace tvl
