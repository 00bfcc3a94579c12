#pragma once
#include "engine/platform/test/TestPlatform.h"

#include <functional>
#include <memory>

namespace Testing
{

/// The steps every whole-game fixture takes around its test, in one place: the test backend in and
/// out, the requested scene loaded, a hand-made application taken down.
class TestBackend
{
  public:
    /// Installs a test backend drawing as `graphics` says as the platform, starts capturing the console,
    /// makes the application and its systems (unless the test made them) and creates the main window on
    /// it; returns the backend (owned by the platform).
    static Engine::TestPlatform* Install(Engine::TestPlatform::Graphics graphics = Engine::TestPlatform::Graphics::Headless);
    /// As Install, with the backend wrapped (by a recorder or a replay player) before it is installed.
    using Wrapper = std::function<std::unique_ptr<Engine::IPlatform>(std::unique_ptr<Engine::IPlatform>)>;
    static Engine::TestPlatform* Install(Engine::TestPlatform::Graphics graphics, const Wrapper& wrap);
    /// Deletes the application and the systems if the test left them, ends the console capture and
    /// removes the platform.
    static void Remove();
    /// Loads the scene requested of the scene (its next path) and initialises its spaces, as a turn of
    /// the scene loop does before its frames.
    static void LoadRequestedScene();
    /// Shuts down the systems of the application and destroys it.
    static void DestroyApplication();
};

} // namespace Testing
