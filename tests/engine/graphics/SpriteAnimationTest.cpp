/*
 * Tests a sprite that plays the cells of a texture sheet: which cell an index selects, how time
 * moves the index, and how the settings survive XML. The first test draws a sheet with a known
 * colour in each cell and checks both the texture coordinates and the pixels. The other two work
 * on bare components with no scene object, calling Advance or Deserialize directly.
 */
#include "CellSheet.h"
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/window/FrameRateController.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"

#include <vector>

using namespace Engine;

namespace Testing
{

using CellSheet::CellColour;

class SpriteAnimationTest : public GLSceneTest
{
  protected:
    // The quad is 2 units wide, or 200 pixels around the centre of the picture, so the tests can
    // sample its middle and, at (385, 365), a spot 5 pixels in from a corner.
    SpriteAnimation* MakeSheet()
    {
        const std::string sheet = CellSheet::Write();
        Space* space = AddSpace("Space_1");
        AddCamera(space);
        auto* animation =
            Factory::Instance()->AddComponent<SpriteAnimation>(AddObject(space, "Sheet", {0, 0, 2, 2, 0}));
        animation->SetTexture(ResourceReference::Resolve<Texture>(sheet));
        animation->Rows = animation->Columns = 4;
        space->Initialize();
        return animation;
    }
};

TEST_F(SpriteAnimationTest, CellsOfAFourByFourSheetForwardAndReversed)
{
    SpriteAnimation* animation = MakeSheet();
    EXPECT_EQ(animation->ProgramShader.lock()->name, "./data/Shaders/TextureAtlas.program");
    struct Case
    {
        int index;
        bool reverse;
        int cell;
        Vec2 start, end;
    };
    // Cells are counted along the rows: index 5 is column 1, row 1, so it starts at (0.25, 0.25).
    // Playing in reverse mirrors the index, 15 - 5 = 10. Indices outside the sheet are held at its
    // ends, so 40 shows cell 15 and -3 shows cell 0. Quarters are exact in floating point, which
    // allows the exact comparison.
    const Case cases[] = {
        {5, false, 5, {0.25f, 0.25f}, {0.5f, 0.5f}},   {5, true, 10, {0.5f, 0.5f}, {0.75f, 0.75f}},
        {0, false, 0, {0.0f, 0.0f}, {0.25f, 0.25f}},   {0, true, 15, {0.75f, 0.75f}, {1.0f, 1.0f}},
        {40, false, 15, {0.75f, 0.75f}, {1.0f, 1.0f}}, {-3, false, 0, {0.0f, 0.0f}, {0.25f, 0.25f}},
        {40, true, 0, {0.0f, 0.0f}, {0.25f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        animation->Index = c.index;
        animation->Play_reverse = c.reverse;
        Vec2 start;
        Vec2 end;
        animation->CurrentCell(start, end);
        EXPECT_EQ(start, c.start) << "index " << c.index << (c.reverse ? " reversed" : "");
        EXPECT_EQ(end, c.end) << "index " << c.index;
        RenderFrame();
        RenderFrame();
        EXPECT_TRUE(PixelNear(ScenePixel(480, 270), CellColour(c.cell)))
            << "index " << c.index << (c.reverse ? " reversed" : "") << " shows cell " << c.cell;
        EXPECT_TRUE(PixelNear(ScenePixel(385, 365), CellColour(c.cell)))
            << "the whole quad shows that one cell";
    }
}

TEST_F(SpriteAnimationTest, PlaybackAdvancesAtMostOneFramePerDrawAndStopsOnTheLastFrame)
{
    SpriteAnimation animation;
    animation.Frame_times = {0.1f, 0.1f, 0.1f};
    animation.Playing = true;
    const float step = 1.0f / 60.0f;
    int draws = 0;
    // Each frame of 0.1 seconds takes 6 draws, and the last one is also shown for its full time,
    // which makes 18; rounding may cost one more. The limit of 100 ends the loop if playback never
    // stops.
    while (animation.Playing && draws < 100)
    {
        animation.Advance(step);
        ++draws;
    }
    EXPECT_EQ(animation.Index, 2) << "stopped on its last frame";
    EXPECT_GE(draws, 18);
    EXPECT_LE(draws, 19);
    animation.Playing = true;
    // Five draws are 0.083 seconds, still short of the frame's 0.1; the ten that follow go past
    // it.
    for (int i = 0; i < 5 && animation.Playing; ++i)
        animation.Advance(step);
    EXPECT_TRUE(animation.Playing) << "replaying from the last frame waits for its time again";
    for (int i = 0; i < 10; ++i)
        animation.Advance(step);
    EXPECT_FALSE(animation.Playing);
    EXPECT_EQ(animation.Index, 2);

    // With times of zero each call is due to move on, so only the rule of one frame per call holds
    // the index back. Three more calls go from 1 through 2 and 3 to 0.
    animation.Frame_times = {0.0f, 0.0f, 0.0f, 0.0f};
    animation.Index = 0;
    animation.Looping = animation.Playing = true;
    animation.Advance(0.5f);
    EXPECT_EQ(animation.Index, 1) << "one frame per pass, however long the pass";
    for (int i = 0; i < 3; ++i)
        animation.Advance(step);
    EXPECT_EQ(animation.Index, 0) << "looped";
    animation.Index = 99;
    animation.Advance(step);
    EXPECT_EQ(animation.Index, 0) << "an index past the frames is brought back before it is used";
}

TEST_F(SpriteAnimationTest, FrameTimesAndAtlasIndicesAreReadAndWrittenAsGroups)
{
    SpriteAnimation animation;
    animation.Rows = 2;
    animation.Columns = 3;
    // Each call reads into the same component, so values from earlier calls remain unless the new
    // keys replace them. A failed ASSERT leaves only this lambda, not the test.
    const auto read = [&animation](const std::string& keys)
    {
        const std::string text = "<root>" + keys + "</root>";
        XMLSerializer reader(ISerializer::Reading);
        ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
        Console::BeginCapture();
        animation.Deserialize(reader);
        Console::EndCapture();
    };
    read("<Frame_times><Frame_count value=\"0\"/></Frame_times>");
    EXPECT_EQ(animation.Frame_times, std::vector<float>(6, 0.0f)) << "0 frames means one per cell";
    // Index_1 is left out and gets 0. The atlas group has no count, so its length follows from its
    // entries.
    read(
        "<Frame_times><Frame_count value=\"3\"/><Index_0 value=\"0.5\"/><Index_2 value=\"-1\"/></Frame_times>"
        "<Atlas_indices><Index_0 x=\"1\" y=\"2\"/><Index_1 x=\"3\" y=\"4\"/></Atlas_indices>");
    EXPECT_EQ(animation.Frame_times, (std::vector<float>{0.5f, 0.0f, 0.0f})) << "negative times become 0";
    EXPECT_EQ(animation.Atlas_indices, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    read("<Frame_times><Frame_count value=\"2000000000\"/></Frame_times><Rows value=\"100000\"/>");
    EXPECT_EQ(animation.Frame_times.size(), 3u) << "an absurd count is refused";
    EXPECT_EQ(animation.Rows, 2) << "an absurd sheet is refused";

    XMLSerializer writer(ISerializer::Writing);
    animation.Serialize(writer);
    const std::string text = writer.ToText();
    EXPECT_NE(text.find("<Frame_count value=\"3\"/>"), std::string::npos) << text;
    // The x and y attributes tell this entry from the Index_1 of the frame times. It also shows
    // that the last read, which had no atlas group, left the indices alone.
    EXPECT_NE(text.find("<Index_1 x=\"3.000000\" y=\"4.000000\"/>"), std::string::npos) << text;
    // A fresh component, so the values compared below can only have come from the written text.
    SpriteAnimation copy;
    XMLSerializer reader(ISerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
    copy.Deserialize(reader);
    EXPECT_EQ(copy.Frame_times, animation.Frame_times);
    EXPECT_EQ(copy.Atlas_indices, animation.Atlas_indices);
    EXPECT_EQ(copy.Rows, 2);
    EXPECT_EQ(copy.Columns, 3);
}

} // namespace Testing
