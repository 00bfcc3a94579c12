#pragma once
#include "engine/objects/LoadingScreen.h"

#include <memory>

namespace Engine
{

class Texture;

/// Gives the loading screen its look (the background sprite behind the whole view, the running
/// feather animation of a 4 x 3 sheet) and draws one frame per step, moving the animation on by one cell and
/// wrapping. A texture file that is missing shows the default texture, without a message box. A step presents
/// a frame only when a display refresh (1/60 s) has passed since the last one: a frame per resource
/// would make loading wait on presenting pictures nobody can see.
class LoadingScreenPresenter : public ILoadingScreenPresenter
{
  public:
    static constexpr const char* BackgroundTexturePath = "./data/Textures/MSC/OLD/1_MSC_M_BirdLT.png";
    static constexpr const char* AnimationTexturePath = "./data/Animations/3_plumas/FluteRun_SP_3.png";

    void Dress(LoadingScreen& screen) override;
    void Present(LoadingScreen& screen) override;

    static constexpr double FrameInterval = 1.0 / 60.0;

  private:
    /// Sizes the camera from the main viewport, lets the background cover its view and puts the runner
    /// a third of the way to the upper right.
    static void Layout(LoadingScreen& screen);

    bool presented = false;
    double lastPresent = 0.0;
    /// Held from the first load on: a scene change drops them from the cache, and decoding the two
    /// pictures again for every scene would add to every load.
    std::shared_ptr<Texture> backgroundTexture;
    std::shared_ptr<Texture> animationTexture;
};

} // namespace Engine
