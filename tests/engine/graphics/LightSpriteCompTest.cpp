/*
 * Checks the random flicker of a light sprite through its limits, since the single values cannot
 * be predicted. One test renders five seconds of frames and follows the alpha from frame to frame,
 * and the other calls Flicker directly on a component without an object.
 */
#include "support/GLSceneTest.h"

#include "engine/window/FrameRateController.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"

#include <cmath>

using namespace Engine;

namespace Testing
{

class LightSpriteCompTest : public GLSceneTest
{
};

TEST_F(LightSpriteCompTest, TheFlickerStepsAtItsFrequencyByAtMostItsMagnitudeAndStaysInRange)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    auto* light =
        Factory::Instance()->AddComponent<LightSpriteComp>(AddObject(space, "Torch", {0, 0, 1, 1, 0}));
    // White texels make the drawn brightness depend on the alpha alone.
    light->SetTexture(ResourceReference::Resolve<Texture>(SolidTexture("white", {255, 255, 255, 255})));
    light->Frequency = 10.0f;
    light->Magnitude = 0.2f;
    space->Initialize();
    FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    int changes = 0;
    float previous = light->Color.a;
    float lowest = 1.0f;
    for (int frame = 0; frame < 300; ++frame)
    {
        RenderFrame();
        const float alpha = light->Color.a;
        EXPECT_GE(alpha, 0.0f);
        EXPECT_LE(alpha, 1.0f);
        EXPECT_LE(std::abs(alpha - previous), 0.2f + 1e-6f) << "frame " << frame;
        // A step that leaves the alpha as it was is not counted, so changes may stay below the 50
        // steps that 10 per second allow in 300 / 60 seconds.
        if (alpha != previous)
            ++changes;
        lowest = std::min(lowest, alpha);
        previous = alpha;
        if (frame == 150)
        {
            // Over the black background the red channel is 255 times the alpha: 0.6 gives 153.
            const int drawn = ScenePixel(480, 270)[0];
            EXPECT_NEAR(drawn, std::lround(255.0f * alpha), 2) << "the flicker is the drawn alpha";
        }
    }
    EXPECT_LE(changes, 50) << "at most ten steps a second over five seconds";
    EXPECT_GE(changes, 30) << "but it does flicker";
    EXPECT_LT(lowest, 0.9f);
}

TEST_F(LightSpriteCompTest, FrequencyZeroNeverFlickers)
{
    LightSpriteComp light;
    // The magnitude is not zero, so a single step taken by mistake would show in the exact
    // comparisons below.
    light.Magnitude = 0.5f;
    for (int i = 0; i < 1000; ++i)
        light.Flicker(0.1f);
    EXPECT_EQ(light.Color.a, 1.0f);
    EXPECT_EQ(light.intensity, 1.0f);
}

} // namespace Testing
