// The character's keys as its object file holds them: their order, their defaults, what a checkpoint
// save adds, and what a copy takes over.
#include "PlayerGame.h"

#include "engine/core/Console.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace Testing
{

namespace
{
using Engine::ISerializer;
using Engine::XMLSerializer;

// Compared as a whole list with what the controller writes, so both the order and the exact
// spelling count, including the mixed case of X_NOANGLE and y_NOANGLE. A new tuning key needs its
// entry here at the place where it is written.
const std::vector<std::string> TuningKeys = {
    "Speed",           "MaximumSpeed",  "Acceleration", "Break",           "MaxJumpTime",
    "MaxHeight",       "JumpRegulator", "Impulse",      "FallingControl",  "ImpulseBreak",
    "ImpulseReductor", "MinVelImpulse", "ExtraJumpVel", "AnglePercentage", "DyingVelocity",
    "SlopeSlow",       "X_NOANGLE",     "y_NOANGLE",    "X_ANGLE",         "y_ANGLE",
};

// Works on a bare controller without any level. The child node is closed before the text is taken.
std::string Written(Game::PlayerController& controller)
{
    XMLSerializer writer(XMLSerializer::Writing);
    ISerializer* node = writer.CreateChild("Component");
    controller.Serialize(*node);
    writer.CloseChild(node);
    return writer.ToText();
}

// A failed ASSERT returns from this helper only, not from the test that called it, so the test
// goes on with a controller that has read nothing.
void Read(Game::PlayerController& controller, const std::string& text)
{
    XMLSerializer reader(XMLSerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.c_str(), text.size())) << text;
    ISerializer* node = reader.GetChild("Component");
    ASSERT_NE(node, nullptr) << text;
    controller.Deserialize(*node);
}

/// The names of the elements directly inside "Component" (inside the writer's "root"), in order.
std::vector<std::string> KeysOf(const std::string& text)
{
    std::vector<std::string> keys;
    // Group 1 is the slash of a closing tag, group 2 the name, group 3 the slash of a self-closing
    // tag. An attribute value containing a closing angle bracket would upset the match.
    const std::regex tag("<(/?)([A-Za-z_]+)[^>]*?(/?)>");
    int depth = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it)
    {
        if ((*it)[1] == "/")
        {
            --depth;
            continue;
        }
        // Root is met at depth 0 and Component at depth 1, so depth 2 holds its direct children.
        // An element such as Taken_feathers is listed once, and whatever is nested in it sits
        // deeper and is passed over.
        if (depth == 2)
            keys.push_back((*it)[2]);
        if ((*it)[3] != "/")
            ++depth;
    }
    return keys;
}

/// The text with every number of the tuning keys changed to one of its own (1.5, 2.5, ...).
std::string DistinctValues(const std::string& text)
{
    // Since no two values are equal, a key that is skipped or swapped with another shows up when
    // the text is compared. Halves are exact in a float, so reading and writing do not alter them.
    std::string out;
    const std::regex number("(value|x|y)=\"[^\"]*\"");
    int n = 0;
    std::string rest = text;
    std::smatch m;
    while (std::regex_search(rest, m, number))
    {
        // n is raised first, so the values run 1.5, 2.5 and so on, written with six decimals by
        // to_string. The match points into rest, so it has to be used up before rest is replaced.
        out += m.prefix().str() + m[1].str() + "=\"" + std::to_string(++n + 0.5) + "\"";
        rest = m.suffix().str();
    }
    return out + rest;
}
} // namespace

TEST_F(PlayerGame, TheTuningKeysAreWrittenInTheFileOrderAndNothingGatheredIsWrittenBeforePlay)
{
    Game::PlayerController controller;
    const std::string text = Written(controller);
    EXPECT_EQ(KeysOf(text), TuningKeys) << text;

    Game::PlayerController again;
    Read(again, text);
    EXPECT_EQ(Written(again), text) << "what is written reads back the same";
    // A round trip alone would accept any defaults, so these lines pin some of them to their
    // numbers.
    EXPECT_FLOAT_EQ(again.Tuning().maxHeight, 1.0f);
    EXPECT_FLOAT_EQ(again.Tuning().dyingVelocity, 3.0f);
    EXPECT_FLOAT_EQ(again.Tuning().xNoAngle, 1.0f);
    EXPECT_FLOAT_EQ(again.Tuning().yNoAngle, 3.0f);
    EXPECT_FLOAT_EQ(again.Tuning().xAngle, 1.7f);
    EXPECT_FLOAT_EQ(again.Tuning().yAngle, 1.3f);
}

TEST_F(PlayerGame, WhatACheckpointGatheredFollowsTheTuningAndReadsBack)
{
    Game::PlayerController controller;
    controller.Feathers().SetCount(2);
    controller.Feathers().RestoreTakenNames({"FeatherPower_1", "FeatherPower_3"});
    const std::string text = Written(controller);
    std::vector<std::string> expected = TuningKeys;
    // The gathered keys come after the tuning keys, and they appear here because the count and the
    // names were set.
    expected.push_back("Feathers");
    expected.push_back("Taken_feathers");
    EXPECT_EQ(KeysOf(text), expected) << text;

    Game::PlayerController again;
    Read(again, text);
    EXPECT_EQ(again.FeatherCount(), 2);
    EXPECT_EQ(again.Feathers().TakenNames(), controller.Feathers().TakenNames());
    EXPECT_EQ(Written(again), text);
}

TEST_F(PlayerGame, AFeatherCountAboveThreeAndANegativeJumpTimeAreMendedWithAConsoleLine)
{
    Game::PlayerController controller;
    // The capture surrounds just the reading, so the log holds what Deserialize reports: 9
    // feathers become 3, and a jump time of -2 becomes 0.
    Engine::Console::BeginCapture();
    Read(controller,
         "<root><Component><MaxJumpTime value=\"-2\"/><Feathers value=\"9\"/></Component></root>");
    const std::string log = Engine::Console::EndCapture();
    EXPECT_EQ(controller.FeatherCount(), 3);
    EXPECT_EQ(controller.Tuning().maxJumpTime, 0.0f);
    EXPECT_NE(log.find("PlayerController Feathers 9 is above 3: 3 used"), std::string::npos) << log;
    EXPECT_NE(log.find("PlayerController MaxJumpTime -2 is negative: 0 used"), std::string::npos) << log;
}

TEST_F(PlayerGame, ACopyTakesEveryTuningValueAndNothingGathered)
{
    Game::PlayerController controller;
    const std::string tuned = DistinctValues(Written(controller));
    Read(controller, tuned);
    ASSERT_EQ(Written(controller), tuned) << "every value was read";
    // Gathered only after the tuned text was taken, so that text has no feather keys. The copy
    // matching it shows that neither the count nor the names were carried over.
    controller.Feathers().SetCount(1);
    controller.Feathers().RestoreTakenNames({"FeatherPower_1"});

    // The unique_ptr owns the clone; copied is just a typed view of it and must not be deleted or
    // outlive it.
    std::unique_ptr<Engine::Component> copy(controller.CloneComponent());
    auto* copied = dynamic_cast<Game::PlayerController*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Written(*copied), tuned);
    EXPECT_EQ(copied->FeatherCount(), 0);
}

} // namespace Testing
