#pragma once
#include "engine/core/Vec2.h"
#include "game/frontend/ArrowTargets.h"
#include "game/frontend/IButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Texture;
}

namespace Game
{

class CheckFullScreenButton;

/// A window-size selector: the arrows step through "Resolutions" (wrapping both ways) showing the
/// matching picture of "Paths"; the sibling "Apply" sets the window to the size shown (leaving full
/// screen and unchecking the "Fullscreen" box first), or, without one, every arrow click applies at
/// once. A size the desktop cannot hold is refused with a console line.
class ArrowResolutionButton : public IButton
{
    ENGINE_TYPE(Game::ArrowResolutionButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    size_t Choices() const;
    /// Sets the window to the selected size; false when refused or when there is nothing to apply.
    bool ApplySelection();

    std::string leftArrow;
    std::string rightArrow;
    std::vector<Engine::Vec2> resolutions;
    std::vector<std::string> paths;
    int32_t resolution = 0;
    std::string fullscreenName;
    std::string applyName;

    ArrowTargets arrows;
    CheckFullScreenButton* fullscreenButton = nullptr; // not owned
    Engine::TransformComp* apply = nullptr;            // not owned
    HoverFeedback applyHover;
    std::vector<std::shared_ptr<Engine::Texture>> textures;

  protected:
    bool UsesBody() const override { return false; }
    void ForgetDeleted(const Engine::IBase* object) override;

  private:
    void ShowSelection();
};

} // namespace Game
