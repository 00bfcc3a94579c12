#pragma once
#include "game/frontend/ArrowTargets.h"
#include "game/frontend/IButton.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Texture;
}

namespace Game
{

/// A level selector: the arrows step through "Levels" (wrapping both ways) and show the matching
/// picture of "Paths"; a click on the button loads the level shown. When the lists differ in length
/// only the entries both have are offered (all levels when there are no pictures at all).
class ArrowLevelButton : public IButton
{
    ENGINE_TYPE(Game::ArrowLevelButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;

    /// How many levels can be chosen.
    size_t Choices() const;

    std::string leftArrow;
    std::string rightArrow;
    std::vector<std::string> levels;
    std::vector<std::string> paths;
    size_t index = 0;
    ArrowTargets arrows;
    std::vector<std::shared_ptr<Engine::Texture>> textures;

  protected:
    bool UsesBody() const override { return false; }
    void ForgetDeleted(const Engine::IBase* object) override;
};

} // namespace Game
