#pragma once
#include "engine/app/HotReload.h"
#include "engine/app/SceneEditor.h"
#include "engine/app/TextOverlay.h"

#include <memory>
#include <string>

namespace Engine
{

/// What a run started on a scene file gives its designer: the editing mode (F3) and, with --watch,
/// the reload of the scene when its files change. Both speak through one text overlay.
class DesignerTools
{
  public:
    DesignerTools(const std::string& scenePath, bool watch);
    void SceneStarted();
    /// The editor reads the keys once per simulation step.
    void StepEnded();
    void FrameEnded();

    HotReload* Reloader() { return reload.get(); }
    SceneEditor& Editor() { return editor; }
    const TextOverlay& Overlay() const { return overlay; }

  private:
    std::unique_ptr<HotReload> reload; // null without --watch
    SceneEditor editor;
    TextOverlay overlay;
    std::string shownError;
    bool shownEditing = false;
};

} // namespace Engine
