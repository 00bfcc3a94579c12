#pragma once
#include "engine/core/Vec2.h"

namespace Engine
{

class Space;
class GameObject;
class Component;

class LoadingScreen;

/// What the graphics side does for the loading screen: give its components their look (textures,
/// sheet, depth) and draw one frame, advancing the animation. Installed by the graphics system.
class ILoadingScreenPresenter
{
  public:
    virtual ~ILoadingScreenPresenter() = default;
    virtual void Dress(LoadingScreen& screen) = 0;
    virtual void Present(LoadingScreen& screen) = 0;
};

/// The built-in screen drawn while a scene's resources and spaces are read: a space "Loading_space"
/// with a camera, a background, a running animation and a progress "Bar". Each step renders one frame.
class LoadingScreen
{
  public:
    static constexpr const char* SpaceName = "Loading_space";
    /// Builds the loading space, adds it to the scene and initialises it.
    void Build();
    /// Renders one frame and advances the animation by one frame.
    void Step();
    /// Replaces the "Bar" object with a fresh empty one.
    void ResetBar();
    /// Destroys the loading space and forgets its objects.
    void TearDown();
    bool IsActive() const { return space != nullptr; }

    static void SetPresenter(ILoadingScreenPresenter* presenter);

    Space* space = nullptr;
    Component* camera = nullptr;
    Component* background = nullptr;
    Component* animation = nullptr;
    GameObject* bar = nullptr;
    Vec2 savedPosition;
};

} // namespace Engine
