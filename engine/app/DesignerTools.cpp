/*
 * Passes scene, step and frame callbacks on to the scene editor and, when watching, to the hot
 * reload, then redraws their shared overlay when what it shows has changed. The editor works per
 * simulation step, the reload and the drawing per frame.
 */
#include "engine/app/DesignerTools.h"

#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

namespace Engine
{

namespace
{
const Color ErrorColor{1.0f, 0.45f, 0.35f, 1.0f};
} // namespace

DesignerTools::DesignerTools(const std::string& scenePath, bool watch) : editor(scenePath)
{
    if (watch)
        reload = std::make_unique<HotReload>(scenePath);
}

void DesignerTools::SceneStarted()
{
    // The scene that went took the overlay's space with it.
    overlay.Reset();
    shownError.clear();
    shownEditing = false;
    editor.SceneStarted();
    if (reload)
        reload->SceneStarted();
}

void DesignerTools::StepEnded()
{
    editor.FrameEnded(*InputManager::Instance());
}

void DesignerTools::FrameEnded()
{
    if (reload)
        reload->FrameEnded();
    // Without a reload the line is compared with itself, so only the editing mode can cause a
    // redraw. The mode last drawn counts too: the first frame after editing ends still rebuilds
    // the overlay once.
    const std::string& error = reload ? reload->Error() : shownError;
    // Outside the editing mode the overlay changes only with the error line.
    if (!editor.IsEditing() && !shownEditing && error == shownError)
        return;
    overlay.Begin();
    editor.Draw(overlay);
    if (!error.empty())
    {
        const Window* window = WindowManager::Instance()->mainWindow;
        const float halfWidth = window ? window->width / 2.0f : 480.0f;
        const float halfHeight = window ? window->height / 2.0f : 270.0f;
        overlay.AddLine(error, Vec2{-halfWidth + 8.0f, -halfHeight + 14.0f}, ErrorColor);
    }
    overlay.Show();
    shownError = error;
    shownEditing = editor.IsEditing();
}

} // namespace Engine
