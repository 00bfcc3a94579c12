// libFuzzer target: arbitrary bytes through the XML serializer and the scene reader, then written back.
#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/serialization/XMLSerializer.h"
#include "support/HeadlessEngine.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

// Asks one node for each value type, so that the same bytes run through every conversion called
// here. The results are dropped, because only a crash or a sanitizer report counts.
void ReadEveryKindOfValue(Engine::ISerializer& node)
{
    float f = 0;
    uint32_t u = 0;
    int32_t i = 0;
    bool b = false;
    std::string s;
    Engine::Vec2 v;
    Engine::Color c;
    Engine::Transform2D t;
    std::vector<std::string> list;
    node.ReadFloat("Value", &f);
    node.ReadUnsigned("Value", &u);
    node.ReadInt("Value", &i);
    node.ReadBool("Value", &b);
    node.ReadString("Value", &s);
    node.ReadVec2("Value", &v);
    node.ReadColor("Value", &c);
    node.ReadTransform("Local", &t);
    node.ReadStringList("List", &list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::StartHeadlessEngine();
    Engine::XMLSerializer reader(Engine::ISerializer::Reading);
    // Text that does not parse is an ordinary outcome for random input and ends the run early.
    if (!reader.LoadText(reinterpret_cast<const char*>(data), size))
        return 0;
    // Visits only this child and its siblings; deeper nodes are reached through the scene reader
    // below.
    for (Engine::ISerializer* node = reader.GetChild(nullptr); node; node = node->GetNextSibling())
        ReadEveryKindOfValue(*node);

    Engine::Scene* scene = Engine::Scene::Instance();
    scene->Deserialize(reader);
    Engine::XMLSerializer writer(Engine::ISerializer::Writing);
    scene->Serialize(writer);
    const std::string text = writer.ToText();
    Engine::XMLSerializer again(Engine::ISerializer::Reading);
    // Only parsing is checked, not that the second text describes the same scene.
    if (!again.LoadText(text.data(), text.size()))
        __builtin_trap(); // what the engine writes must always read back

    // The scene is a singleton and libFuzzer calls this function repeatedly in one process, so
    // leftover spaces would leak into the next input. The loop relies on Destroy taking the space
    // off the list.
    while (!scene->spaces.empty())
        scene->spaces.back()->Destroy();
    Engine::Factory::Instance()->Update();
    Engine::Console::Flush();
    return 0;
}
