// libFuzzer target: arbitrary bytes as the physics components of one object in a scene with a ground
// and a crate, read, initialised, stepped, written back and torn down. Box2D asserts on any shape or
// number it cannot take, so a crash here means unchecked input reached it.
#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/serialization/XMLSerializer.h"
#include "support/HeadlessEngine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

const char* const Before =
    "<root><Spaces><Engine::Space><Name value=\"Space_1\"/><Children>"
    "<Engine::GameObject><Name value=\"Ground\"/><Components><Engine::TransformComp><Local><Translate "
    "x=\"0\" "
    "y=\"-1\"/></Local></Engine::TransformComp><Engine::Rigidbody><Static_body "
    "value=\"true\"/></Engine::Rigidbody>"
    "<Engine::ColliderBox><Colliders><Box_><Size x=\"40\" y=\"1\"/></Box_></Colliders></Engine::ColliderBox>"
    "</Components></Engine::GameObject>"
    "<Engine::GameObject><Name value=\"Fuzzed\"/><Components><Engine::TransformComp/><Engine::Rigidbody/>";
const char* const After = "</Components></Engine::GameObject></Children></Engine::Space></Spaces></root>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::StartHeadlessEngine();
    Engine::PhysicsManager* physics = Engine::PhysicsManager::Instance();
    if (!physics->GetWorld())
        physics->Initialize();
    const std::string text = Before + std::string(reinterpret_cast<const char*>(data), size) + After;
    Engine::XMLSerializer reader(Engine::ISerializer::Reading);
    if (!reader.LoadText(text.data(), text.size()))
        return 0;
    Engine::Scene* scene = Engine::Scene::Instance();
    scene->Deserialize(reader);
    for (size_t i = 0; i < scene->spaces.size(); ++i)
        scene->spaces[i]->Initialize();
    for (int frame = 0; frame < 30; ++frame)
        physics->Update();
    Engine::XMLSerializer writer(Engine::ISerializer::Writing);
    scene->Serialize(writer);
    while (!scene->spaces.empty())
        scene->spaces.back()->Destroy();
    Engine::Factory::Instance()->Update();
    Engine::Console::Flush();
    return 0;
}
