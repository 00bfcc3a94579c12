// The keys the drawing's level pieces read and write, as a scene file holds them.
#include "DrawingFixture.h"

#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/drawing/BouncyBehaviour.h"
#include "game/drawing/DestroyLine.h"
#include "game/drawing/ErasedLine.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/NoDrawZoneSprite.h"
#include "game/drawing/PickableCursor.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
// Feeds keys straight to a component without loading a scene. If the text does not parse, the
// fatal check leaves this helper before the component is touched, and the calling test continues
// with the old values.
void Read(ISerializable& component, const std::string& body)
{
    XMLSerializer reader(XMLSerializer::Reading);
    const std::string text = "<Component>" + body + "</Component>";
    ASSERT_TRUE(reader.LoadText(text.c_str(), text.size())) << text;
    component.Deserialize(reader);
}

std::string Written(ISerializable& component)
{
    XMLSerializer writer(XMLSerializer::Writing);
    ISerializer* node = writer.CreateChild("Component");
    component.Serialize(*node);
    // The child element has to be closed before the text is taken from the writer.
    writer.CloseChild(node);
    return writer.ToText();
}
} // namespace

class ComponentKeysTest : public DrawingTest
{
};

TEST_F(ComponentKeysTest, APickupReadsItsKindFromThreeBoolsRigidFirst)
{
    struct Case
    {
        const char* keys;
        // The kind set before reading. It differs from the expected result where a key should
        // change it and equals it where the keys should leave it alone.
        int before;
        int kind;
    };
    // Where two keys are true, rigid wins over bouncy and bouncy over chain. A false key selects
    // nothing, so the fourth case keeps the chain kind it started with, as does the last case with
    // no keys at all.
    const Case cases[] = {
        {"<Rigid value=\"true\"/><Bouncy value=\"true\"/>", 1, Game::RigidKind},
        {"<Bouncy value=\"true\"/><Chain value=\"true\"/>", 0, Game::BouncyKind},
        {"<Chain value=\"true\"/>", 0, Game::ChainKind},
        {"<Rigid value=\"false\"/>", Game::ChainKind, Game::ChainKind},
        {"", Game::BouncyKind, Game::BouncyKind},
    };
    for (const Case& c : cases)
    {
        Game::PickableCursor cursor;
        cursor.kind = c.before;
        Read(cursor, c.keys);
        EXPECT_EQ(cursor.kind, c.kind) << c.keys;
    }
    Game::PickableCursor chain;
    chain.kind = Game::ChainKind;
    // Writing puts out all three flags with one of them true, so reading the text back gives the
    // same kind whatever the component held before.
    const std::string text = Written(chain);
    EXPECT_NE(text.find("<Chain value=\"true\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Rigid value=\"false\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Bouncy value=\"false\"/>"), std::string::npos) << text;
}

TEST_F(ComponentKeysTest, ADestroyLineKeepsItsTargetThroughReadingWritingAndCloning)
{
    Game::DestroyLine line;
    Read(line, "<Target value=\"Player\"/>");
    EXPECT_EQ(line.target, "Player");
    EXPECT_NE(Written(line).find("<Target value=\"Player\"/>"), std::string::npos);
    // The clone comes back as a raw pointer that the caller must delete, so it goes into a
    // unique_ptr at once.
    std::unique_ptr<Component> copy(line.CloneComponent());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<Game::DestroyLine*>(copy.get())->target, "Player");
}

TEST_F(ComponentKeysTest, AnErasedLineReadsOnlyItsEnabledFlag)
{
    Game::ErasedLine line;
    line.SetEnabled(true); // as the factory makes it
    Read(line, "<Is_Enabled value=\"false\"/>");
    EXPECT_FALSE(line.IsEnabled());
    EXPECT_NE(Written(line).find("<Is_Enabled value=\"false\"/>"), std::string::npos);
    // The flag is false by now, so an empty read that reset it to the enabled state would show up
    // here.
    Read(line, "");
    EXPECT_FALSE(line.IsEnabled()) << "an absent key changes nothing";
}

TEST_F(ComponentKeysTest, ANoDrawZoneSpriteReadsItsPolygonAndTwoProgramsAndDefaultsTheMissingOnes)
{
    // The first zone has a triangle and one of its two programs, leaving the other to be
    // defaulted. The bare one has no keys, which covers the case with nothing to draw.
    Load(MainCamera() +
         Object("Zone",
                Transform(0, 0) +
                    "<Game::NoDrawZoneSprite><TextureToTextureProgram "
                    "value=\"./data/Shaders/TextureToTexture.program\"/>"
                    "<Complex_mesh><Positions><Size value=\"3\"/><Value_0 x=\"0\" y=\"0\"/><Value_1 x=\"1\" "
                    "y=\"0\"/><Value_2 x=\"0\" y=\"1\"/></Positions><Indices><Size value=\"3\"/><Value_0 "
                    "value=\"0\"/><Value_1 value=\"1\"/><Value_2 value=\"2\"/></Indices></Complex_mesh>"
                    "</Game::NoDrawZoneSprite>") +
         Object("Bare", Transform(0, 0) + "<Game::NoDrawZoneSprite/>"));
    auto* zone = Find("Space_1/Zone")->GetComponent<Game::NoDrawZoneSprite>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->complexMesh.positions.size(), 3u);
    EXPECT_EQ(zone->textureToTextureProgram.lock(),
              ResourceReference::Cached<ProgramShader>("./data/Shaders/TextureToTexture.program"));
    EXPECT_EQ(zone->modulationProgram.lock(), ResourceReference::Default<ProgramShader>())
        << "an empty reference takes the first default program";
    const std::string text = Written(*zone);
    // Modulation and ProgramShader were absent from the scene text, yet both are written, so a
    // saved zone spells out its defaults.
    for (const char* key : {"<TextureToTextureProgram value=\"./data/Shaders/TextureToTexture.program\"/>",
                            "<Modulation value=", "<Complex_mesh>", "<ProgramShader value="})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;
    // The complaint about the empty mesh is made while the scene loads, before a frame has tried
    // to draw it.
    EXPECT_NE(Console::Captured().find("NoDrawZoneSprite of Bare has no Complex_mesh triangles"),
              std::string::npos);
    Frame();
    // Without triangles the sprite has to skip its drawing entirely, so the pass count stays at
    // zero after a full frame.
    EXPECT_EQ(Find("Space_1/Bare")->GetComponent<Game::NoDrawZoneSprite>()->drawnPasses, 0);
}

TEST_F(ComponentKeysTest, ABouncyBehaviourHoldsOneBodyInTheBouncyListAtATime)
{
    Load(MainCamera() + Crate("A", 0, 0, true) + Crate("B", 2, 0, true));
    b2Body* a = BodyOf("Space_1/A");
    b2Body* b = BodyOf("Space_1/B");
    // A reference to the listener's live list, not a copy, so the checks below see each change
    // without fetching it again.
    const auto& bouncy = PhysicsManager::Instance()->GetContactListener().BouncyBodies();
    {
        // The inner block ends the behaviour's life before the last check, which is how the
        // destructor's own clean-up gets tested.
        Game::BouncyBehaviour behaviour;
        behaviour.SetBody(a);
        EXPECT_THAT(bouncy, testing::ElementsAre(a));
        behaviour.SetBody(b);
        EXPECT_THAT(bouncy, testing::ElementsAre(b)) << "the old body is taken off first";
        // Shutdown takes the body off the list but the behaviour still remembers it; that is why
        // Initialize can list b again without another SetBody.
        behaviour.Shutdown();
        EXPECT_TRUE(bouncy.empty());
        behaviour.Initialize();
        EXPECT_THAT(bouncy, testing::ElementsAre(b)) << "listed again when initialised again";
    }
    EXPECT_TRUE(bouncy.empty()) << "and off the list when it goes";
}

} // namespace Testing
