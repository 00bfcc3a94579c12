/*
 * Turns the focus and minimise flags gathered by the message pump into menu calls, and replaces a
 * whole frame with a short wait while the window is minimised.
 */
#include "engine/app/FocusRules.h"

#include "engine/app/MenuSystem.h"
#include "engine/platform/IPlatform.h"
#include "engine/window/WindowManager.h"

namespace Engine
{

void FocusRules::AfterPump(WindowManager& windows, MenuSystem& menu, bool levelEnding)
{
    const bool lost = windows.focusLost;
    const bool gained = windows.focusGained;
    windows.focusLost = false;
    windows.focusGained = false;
    // Both in one pump: what counts is where the focus ended.
    if (lost && !windows.focused && !levelEnding)
        menu.OnFocusLost();
    if (gained && windows.focused)
        menu.OnFocusGained();
}

bool FocusRules::IdleWhileMinimised(WindowManager& windows, IPlatform& platform)
{
    if (!windows.minimised || !windows.windowOpen)
        return false;
    windows.Update();
    // The pump may just have restored or closed the window, and waiting then would only delay the
    // reaction.
    if (windows.minimised && windows.windowOpen)
        platform.WaitForMessages(MinimisedWait);
    return true;
}

} // namespace Engine
