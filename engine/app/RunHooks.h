#pragma once

namespace Engine
{

/// What a run adds around the application's scene loop (the command line's options, recordings and
/// replays). The calls come from Application::Run; the systems and the scene exist in both.
class RunHooks
{
  public:
    virtual ~RunHooks() = default;
    /// After the settings file was read, before the first scene is loaded.
    virtual void SettingsRead() {}
    /// After every scene load, once its spaces are initialised, before its first frame.
    virtual void SceneStarted() {}
    /// After the last frame of the last scene, before the settings file is written.
    virtual void SceneLoopEnded() {}
    /// At the end of every simulation step, when its input has been read (what reads the keys' triggers
    /// reads them here: a frame may take several steps or none).
    virtual void StepEnded() {}
    /// At the end of every frame, after the quit checks: a test driver may end the frame loop here by
    /// taking the state out of Running.
    virtual void FrameEnded() {}
};

} // namespace Engine
