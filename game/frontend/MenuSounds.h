#pragma once
#include <memory>

namespace Engine
{
class SoundEmitter;
class Track;
} // namespace Engine

namespace Game
{

/// The menus' two short sounds, played as effects at the main camera (scaled by the effects volume and
/// by the master volume as well, so that a silenced game stays silent): one when a button's hover
/// feedback appears, one on a click. The emitters belong to no object; they live from the first sound
/// to Release (the menu manager's shutdown). A missing sound file is reported by the audio manager at
/// each attempt and stays silent.
class MenuSounds
{
  public:
    static constexpr const char* HoverTrack = "./data/Sounds/menu_hover.mp3";
    static constexpr const char* ClickTrack = "./data/Sounds/menu_click.mp3";

    MenuSounds();
    ~MenuSounds();
    void Hover();
    void Click();
    void Release();

  private:
    void Play(const char* path, std::unique_ptr<Engine::SoundEmitter>& emitter, Engine::Track*& track);
    std::unique_ptr<Engine::SoundEmitter> hover;
    std::unique_ptr<Engine::SoundEmitter> click;
    Engine::Track* hoverTrack = nullptr; // listed by the audio manager, not owned
    Engine::Track* clickTrack = nullptr; // listed by the audio manager, not owned
};

} // namespace Game
