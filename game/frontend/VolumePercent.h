#pragma once
#include "game/frontend/IButton.h"

#include <array>
#include <cstdint>

namespace Game
{

/// The value beside a volume slider, in percent: the master volume ("ControllingType" 1) or the
/// effects volume (0) as the audio manager holds it, drawn as up to three digits and a percent sign
/// on unsaved child objects of its own object (fractions of its size). Placed like a menu label; it
/// is never clicked. Digit textures change only when the value does.
class VolumePercent : public IButton
{
    ENGINE_TYPE(Game::VolumePercent, Game::IButton)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// The percent shown for a volume (the stored 1.1 of a fresh game plays, and shows, as 100).
    static int Percent(float volume);
    /// The digit texture for 0..9, or the percent sign for 10.
    static const char* GlyphTexture(int glyph);

    uint32_t controllingType = 1;
    /// Hundreds, tens, ones, percent sign.
    std::array<Engine::Sprite*, 4> glyphs{};
    int shown = -1;

  protected:
    bool UsesBody() const override { return false; }
    void ForgetDeleted(const Engine::IBase* object) override;

  private:
    void MakeGlyphs();
    void Show(int percent);
};

} // namespace Game
