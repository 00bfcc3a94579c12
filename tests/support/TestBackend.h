#pragma once
#include "engine/platform/test/TestPlatform.h"

namespace Testing
{

/// The steps every whole-game fixture takes around its test, in one place: the test backend in and
/// out, the requested scene loaded, a hand-made application taken down.
class TestBackend
{
  public:
    /// Installs a test backend drawing as `graphics` says as the platform, starts capturing the console
    /// and creates the main window on it; returns the backend (owned by the platform).
    static Engine::TestPlatform* Install(Engine::TestPlatform::Graphics graphics = Engine::TestPlatform::Graphics::Headless);
    /// Ends the console capture and removes the platform.
    static void Remove();
    /// Loads the scene requested of the scene (its next path) and initialises its spaces, as a turn of
    /// the scene loop does before its frames.
    static void LoadRequestedScene();
    /// Shuts down the systems of the application made by Application::Instance()->Initialize() and
    /// destroys it.
    static void DestroyApplication();
};

} // namespace Testing
