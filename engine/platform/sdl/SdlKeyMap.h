#pragma once
#include "engine/platform/PlatformMessage.h"

#include <SDL_events.h>

namespace Engine
{

/// Translates an SDL key press or release into the message a Win32 window procedure would see: the
/// Win32 virtual-key code, generic Shift/Control/Alt for either side, and Alt, F10 and any key while Alt
/// is held as system keys. Returns false for keys that have no virtual-key code.
bool TranslateSdlKey(const SDL_KeyboardEvent& event, PlatformMessage& message);

} // namespace Engine
