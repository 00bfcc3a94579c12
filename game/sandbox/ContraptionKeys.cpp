/*
 * Turns two key presses into a save of a freshly captured sandbox snapshot or a restore of the
 * stored one, counting only those that succeed.
 */
#include "game/sandbox/ContraptionKeys.h"

#include "engine/core/KeyCodes.h"
#include "engine/core/PlayerFiles.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/window/InputManager.h"
#include "game/sandbox/Contraption.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ContraptionKeys, Engine::LogicManager);

void ContraptionKeys::Update()
{
    const Engine::InputManager* input = Engine::InputManager::Instance();
    if (input->IsTriggered(Engine::Key::Function(5)))
        if (Contraption::Capture().Save(Engine::PlayerFiles::ForWriting(Contraption::DefaultPath)))
            ++saves;
    if (input->IsTriggered(Engine::Key::Function(9)))
    {
        // When the owner has no root above it, the owner itself becomes the parent of the restored
        // objects.
        Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
        if (Contraption::Restore(Engine::PlayerFiles::ForReading(Contraption::DefaultPath), root ? root : owner))
            ++loads;
    }
}

} // namespace Game
