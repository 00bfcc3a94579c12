/*
 * Tests the component that plays a sound when a named object's sensor enters the sensor of its own
 * object. Small text builders assemble scenes with a sensor zone at the origin and bodies that
 * drop into it. The fixture loads such a scene, steps logic, physics and audio, and reads the play
 * calls noted by a recording device, so nothing depends on audible output. Plays made while a
 * scene starts up are left out by remembering how many there were. The last test covers saving,
 * loading and the components the detector requires.
 */
#include "engine/audio/SoundDetector.h"
#include "RecordingAudioDevice.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/AudioDevice.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/XMLSerializer.h"
#include "support/AudioTestSignals.h"
#include "support/EngineTest.h"
#include "support/XmlPieces.h"

#include <algorithm>

using namespace Engine;

namespace Testing
{
namespace
{

// Builds one property element: Value("Density", "1") gives <Density value="1"/>. The text is not
// escaped, so it must not contain quotes or markup.
std::string Value(const char* key, const std::string& v)
{
    return std::string("<") + key + " value=\"" + v + "\"/>";
}

// std::to_string writes floats with six decimals, so Place(0, 4) gives x="0.000000" y="4.000000".
std::string Place(float x, float y)
{
    return "<Engine::TransformComp><Local><Translate x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) +
           "\"/><Scale x=\"1\" y=\"1\"/><Rotate value=\"0\"/></Local></Engine::TransformComp>";
}

std::string Body(bool isStatic)
{
    return "<Engine::Rigidbody>" + Value("Static_body", isStatic ? "true" : "false") +
           Value("Fix_rotation", "true") + Value("Density", "1") + "</Engine::Rigidbody>";
}

// Boxes of the given sizes centred on the object, each solid or a sensor.
std::string Boxes(const std::vector<std::pair<float, bool>>& boxes)
{
    std::string entries;
    // Each pair is a size, used for both sides, and a sensor flag. {{1, false}, {1.2f, true}}
    // makes a solid box inside a slightly larger sensor on the same body.
    for (const auto& [size, sensor] : boxes)
        entries += "<Box_><Fixture_def/>" + Value("Density", "1") + Value("Friction", "0.2") +
                   Value("isSensor", sensor ? "true" : "false") + Value("Restitution", "0") +
                   "<Offset x=\"0\" y=\"0\"/>" + Value("Rotation", "0") + "<Size x=\"" +
                   std::to_string(size) + "\" y=\"" + std::to_string(size) + "\"/></Box_>";
    return "<Engine::ColliderBox>" + Value("DrawColliders", "false") +
           "<Offset x=\"0\" y=\"0\"/><Colliders>" + entries + "</Colliders></Engine::ColliderBox>";
}

std::string Object(const std::string& name, const std::string& components)
{
    return "<Engine::GameObject><Name value=\"" + name + "\"/><Components>" + components +
           "</Components></Engine::GameObject>";
}

// A static sensor zone at the origin carrying an emitter and a detector, plus whatever falls into it.
std::string ZoneScene(const std::string& track, const std::string& specified, const std::string& fallers)
{
    // The emitter is paused, which lets a test tell its own track, played with that flag, from a
    // specified track, which plays unpaused. Only an object called Player is the detector's
    // target.
    const std::string zone =
        Object("Zone", Place(0, 0) + Body(true) + Boxes({{4.0f, true}}) + "<Engine::SoundEmitter>" +
                           Value("Track", track) + Value("Paused", "true") + "</Engine::SoundEmitter>" +
                           "<Engine::SoundDetector>" + Value("StargetPath", "Player") +
                           Value("SSpecified", specified) + "</Engine::SoundDetector>");
    return XmlPieces::Scene(XmlPieces::Space("Space_1", zone + fallers));
}

// Replaces the audio device with one that records play calls and loads a fresh scene for each
// case. Load must come before NewPlays or any use of `detector`, as it sets both the detector and
// the starting count.
class SoundDetectorTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // AudioDevice takes ownership, so the plain pointer stays usable until Install(nullptr) at
        // the end of TearDown. The device must be installed before AudioManager::Initialize, which
        // would otherwise start without it.
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        AudioDevice::Install(std::move(owned));
        ResourceManager::Instance()->Initialize();
        PhysicsManager::Instance()->Initialize();
        AudioManager::Instance()->Initialize();
        tone = MakeToneFile("detector_tone.mp3", 0.5);
        chime = MakeToneFile("detector_chime.mp3", 0.2, 0.5, 880.0);
    }
    void TearDown() override
    {
        // The scene goes first, while the audio, physics and resources its components use are
        // still running; the managers follow in the reverse order of their start.
        Scene::Instance()->Shutdown();
        AudioManager::Instance()->Shutdown();
        PhysicsManager::Instance()->Shutdown();
        ResourceManager::Instance()->Shutdown();
        EngineTest::TearDown();
        AudioDevice::Install(nullptr);
    }

    // Takes the scene through its whole start: request, load, let the factory update, initialise
    // the spaces, then find the zone's detector. An ASSERT in here leaves only this function, so
    // the calling test goes on after a failure.
    void Load(const std::string& content)
    {
        // A new file each time: the scene reloads only when the path changes.
        Scene::Instance()->RequestScene(
            scratch->Write("detector_" + std::to_string(++loads) + ".xml", content));
        Scene::Instance()->Load();
        Factory::Instance()->Update();
        for (size_t i = 0; i < Scene::Instance()->spaces.size(); ++i)
            Scene::Instance()->spaces[i]->Initialize();
        GameObject* zone = Scene::Instance()->FindObject("Space_1/Zone");
        ASSERT_NE(zone, nullptr) << Log();
        detector = zone->GetComponent<SoundDetector>();
        ASSERT_NE(detector, nullptr) << Log();
        // One frame runs before the count is taken, so sounds played during loading or the first
        // update are not mistaken for the detector's.
        Frames(1);
        playsBefore = device->plays.size();
    }

    // Frames as the application runs them: logic, then physics, then audio.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            LogicManager::Instance()->Update();
            PhysicsManager::Instance()->Update();
            AudioManager::Instance()->Update();
        }
    }

    std::vector<RecordingDevice::PlayCall> NewPlays() const
    {
        // Returns a copy of the calls from index playsBefore on. With 2 calls before and 3 now, it
        // holds just the third.
        return {device->plays.begin() + long(playsBefore), device->plays.end()};
    }

    RecordingDevice* device = nullptr;
    SoundDetector* detector = nullptr;
    size_t playsBefore = 0;
    int loads = 0;
    std::string tone;
    std::string chime;
};

TEST_F(SoundDetectorTest, FiresOnceAndOnlyWhenBothFixturesAreSensors)
{
    struct Case
    {
        const char* what;
        std::string fallers;
        size_t plays;
    };
    // The cases vary one condition at a time. A solid box on the right object plays nothing, a
    // sensor plays once, two sensors touching the zone still play only once, and a sensor on an
    // object with another name plays nothing.
    const Case cases[] = {
        {"a solid body against the sensor zone",
         Object("Player", Place(0, 4) + Body(false) + Boxes({{1, false}})), 0},
        {"a sensor on the player",
         Object("Player", Place(0, 4) + Body(false) + Boxes({{1, false}, {1.2f, true}})), 1},
        {"two sensors on the player",
         Object("Player", Place(0, 4) + Body(false) + Boxes({{0.8f, true}, {1.2f, true}})), 1},
        {"a sensor on another object", Object("Rock", Place(0, 4) + Body(false) + Boxes({{1.2f, true}})), 0},
    };
    for (const Case& c : cases)
    {
        Load(ZoneScene(tone, "", c.fallers));
        // Enough frames for a body starting at y = 4 to fall into the zone, and more after that,
        // so a repeated play would show up too.
        Frames(120);
        const auto plays = NewPlays();
        // Stops at the first wrong count, since plays[0] below exists only when the count is
        // right.
        ASSERT_EQ(plays.size(), c.plays) << c.what;
        if (c.plays == 1)
        {
            EXPECT_EQ(plays[0].path, tone) << "the emitter's own track";
            EXPECT_TRUE(plays[0].paused) << "played with the emitter's paused flag";
            EXPECT_TRUE(detector->played);
        }
    }
}

TEST_F(SoundDetectorTest, ChangingTheSpecifiedTrackArmsItAgain)
{
    // Two players, the second dropping in long after the first has landed inside the zone.
    Load(ZoneScene(tone, chime,
                   Object("Player", Place(-1, 3) + Body(false) + Boxes({{1.2f, true}})) +
                       Object("Player", Place(1, 60) + Body(false) + Boxes({{1.2f, true}}))));
    // By now the player from y = 3 has reached the zone while the one from y = 60 is still far
    // above it, so exactly one play is expected.
    Frames(40);
    auto plays = NewPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, chime) << "the specified track, made while the scene loaded";
    EXPECT_FALSE(plays[0].paused) << "a specified track plays unpaused";

    // Both objects are called Player, so the second would be a valid target anyway, but the
    // detector has already fired. Only the changed track lets it fire again.
    detector->SSpecified = tone;
    Frames(400);
    plays = NewPlays();
    // NewPlays counts from the load, so the first play is included and the new one is at index 1.
    ASSERT_EQ(plays.size(), 2u) << "armed again by the new track, fired by the second player";
    EXPECT_EQ(plays[1].path, tone);
}

// Writes a detector to text, reads it into a fresh one and compares both keys. It then adds
// components one by one to show that the factory refuses a detector until its requirements are
// met.
TEST_F(SoundDetectorTest, KeysRoundTripAndItNeedsAnEmitterAndABox)
{
    XMLSerializer writer(ISerializer::Writing);
    SoundDetector written;
    written.StargetPath = "Player";
    written.SSpecified = "./data/Sounds/checkpoint.mp3";
    written.Serialize(writer);
    const std::string text = writer.ToText();
    // Compares positions in the text, so the order in which the keys are written is checked as
    // well.
    EXPECT_LT(text.find("<StargetPath value=\"Player\"/>"), text.find("<SSpecified")) << text;
    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.data(), text.size()));
    SoundDetector read;
    read.Deserialize(reader);
    EXPECT_EQ(read.StargetPath, "Player");
    EXPECT_EQ(read.SSpecified, "./data/Sounds/checkpoint.mp3");

    std::unique_ptr<GameObject> object(Factory::Instance()->CreateGameObject("Alone"));
    Factory::Instance()->AddComponent<TransformComp>(object.get());
    // AddComponent returns null when a required component is absent. With just a transform both
    // are missing; after the emitter is added, the box alone is enough to refuse it.
    EXPECT_EQ(Factory::Instance()->AddComponent<SoundDetector>(object.get()), nullptr)
        << "no emitter, no box";
    Factory::Instance()->AddComponent<SoundEmitter>(object.get());
    EXPECT_EQ(Factory::Instance()->AddComponent<SoundDetector>(object.get()), nullptr) << "no box";
}

} // namespace
} // namespace Testing
