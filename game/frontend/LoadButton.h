#pragma once
#include "game/frontend/IButton.h"

#include <string>

namespace Game
{

class PlayerController;

/// Quits ("Exit"), or loads the scene "Path". With a character at the scene path "Kokopelly" the
/// click first makes it leap off to the right; the scene changes once the character has dropped
/// below "ChangingHeight". A path that cannot be read shows the scene error and the menu stays.
class LoadButton : public IButton
{
    ENGINE_TYPE(Game::LoadButton, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    void Initialize() override;
    void Update() override;

    std::string path;
    bool exit = false;
    std::string kokopelly;
    float changingHeight = 1.0f;

    PlayerController* character = nullptr; // not owned
    bool launching = false;

  protected:
    void ForgetDeleted(const Engine::IBase* object) override;

  private:
    void Leap();
    /// False, with the scene error shown, when "Path" cannot be read as a scene file.
    bool SceneReadable() const;
};

} // namespace Game
