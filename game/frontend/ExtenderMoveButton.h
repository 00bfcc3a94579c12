#pragma once
#include "engine/core/Vec2.h"
#include "game/frontend/ExtenderButton.h"

#include <string>
#include <vector>

namespace Game
{

/// An ExtenderButton that first slides the objects at the scene paths "Objects" by their
/// "Distances" (eased over "Lerping_Time" seconds of the platform clock), then opens its sub-menu.
/// Shutting it down destroys the sub-menu it created.
class ExtenderMoveButton : public ExtenderButton
{
    ENGINE_TYPE(Game::ExtenderMoveButton, Game::ExtenderButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    void Initialize() override;
    void Shutdown() override;
    void Update() override;

    std::vector<std::string> objects;
    std::vector<Engine::Vec2> distances;
    float lerpingTime = 1.0f;

    std::vector<Engine::TransformComp*> slid; // not owned; null for missing or deleted objects
    std::vector<Engine::Vec2> starts;
    bool sliding = false;
    double slideEnd = 0.0;

  protected:
    void ForgetDeleted(const Engine::IBase* object) override;
};

} // namespace Game
