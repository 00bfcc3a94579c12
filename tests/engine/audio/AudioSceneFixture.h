#pragma once
#include "support/AudioTestSignals.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/Track.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Testing
{
using namespace Engine;

/// The systems an emitter needs (factory, resources, logic, audio) started as the application
/// starts them, plus helpers to build emitter objects and run frames of logic and audio updates.
class AudioSceneFixture : public testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the audio manager (opening the installed device).
    void StartAudio();
    /// Shuts the audio manager down (closing the device, which completes the mix file).
    void StopAudio();

    /// A game object at (x, y) with a transform and an emitter configured by `configure`, initialised.
    SoundEmitter* AddEmitter(float x, float y, const std::function<void(SoundEmitter&)>& configure);
    /// A game object at (x, y) with only a transform (a camera's object, for the listener).
    TransformComp* AddPlace(float x, float y);
    /// Runs logic and audio updates for about `seconds` of real time (the mixer runs in real time).
    void RunFrames(double seconds, const std::function<void()>& each = {});
    /// Starts audio, builds with `build`, runs frames, stops audio and returns the mix.
    std::vector<float> ListenToScene(double seconds, const std::function<void()>& build,
                                     const std::function<void()>& each = {});

    AudioManager* audio = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects;
    inline static std::string tone;
    inline static std::string blip;
};

} // namespace Testing
