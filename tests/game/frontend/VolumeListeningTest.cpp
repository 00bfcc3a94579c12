/*
 * Checks by the recorded sound, not just by the volume value, that the ends of the volume slider
 * mute the music and bring it back. A looping track plays while the slider is dragged to one end
 * and then to the other. After each drag the test notes how many samples the capture file holds,
 * listens in real time, and measures the loudness of the stretch added since. Sample positions in
 * the growing capture therefore tie each measurement to its slider setting.
 */
#include "MenuTest.h"

#include "engine/audio/AudioManager.h"
#include "support/WaveCapture.h"

#include <chrono>
#include <thread>

using namespace Engine;

namespace Testing
{

class VolumeListeningTest : public MenuTest
{
  protected:
    // Frames held to real time for about `seconds`: the mixer runs in real time, the virtual clock does not.
    void Listen(double seconds)
    {
        // Half a second becomes 30 frames and 0.6 becomes 36, each followed by a sleep of about
        // 1/60 second. The fraction of a frame is cut off.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }
    // The drag starts at x = 0.9995, the centre of the slider.
    void DragTo(float x) { DragLeft(0.9995f, x); }
    size_t MixedSamples(WaveData& wave)
    {
        std::string error;
        // The capture is read anew each time, so the returned count is also the position where the
        // next stretch begins. A read failure is recorded but does not stop the test.
        EXPECT_TRUE(ReadWave(WaveCapture::OutputPath(), wave, error)) << error;
        return wave.samples.size();
    }
};

TEST_F(VolumeListeningTest, TheSliderEdgesSilenceAndRestoreTheMusic)
{
    if (!AudioManager::Instance()->system)
        GTEST_SKIP() << "no audio device";
    // The slider is 4 wide and centred at 0.9995, so it spans -1.0005 to 2.9995. The music loops
    // so that it cannot run out between the two measurements.
    LoadScene(Object("Menu", 0.0f, 0.0f, 1.0f, 1.0f, "<Game::DummyMenu/>") +
              Object("Knob", 0.0f, 0.0f, 0.2f, 0.4f, SpriteXml()) +
              Object("Volume", 0.9995f, 0.0f, 4.0f, 0.4f,
                     SpriteXml() + "<Game::PrecisionMasterAudioButton>" + Value("VarName", "Knob") +
                         Value("ColliderSize", "1") + Value("ControllingType", "1") +
                         "</Game::PrecisionMasterAudioButton>") +
              "<Engine::GameObject><Name value=\"Music\"/><Components><Engine::TransformComp/>"
              "<Engine::SoundEmitter><Volume value=\"1\"/><Type value=\"1\"/><Paused value=\"false\"/>"
              "<Looping value=\"true\"/><Track value=\"./data/Sounds/torch_crackle.mp3\"/>"
              "<Minimum_Distance value=\"1\"/><Maximum_Distance value=\"4\"/></Engine::SoundEmitter>"
              "</Components></Engine::GameObject>");
    Listen(0.5);
    WaveData wave;
    const size_t start = MixedSamples(wave);
    ASSERT_GT(start, 0u) << "the mix is being written";

    // x = -1.0 is 0.0005 from the left end.
    DragTo(-1.0f); // within 0.001 of the left end
    ASSERT_EQ(AudioManager::Instance()->masterVolume, 0.0f);
    const size_t silentFrom = MixedSamples(wave);
    Listen(0.6);
    const size_t silentTo = MixedSamples(wave);
    // The mixer runs a little ahead: leave its first tenth of a second out.
    const size_t lead = static_cast<size_t>(wave.sampleRate / 10) * static_cast<size_t>(wave.channels);
    // For 48000 Hz stereo the lead would be 4800 x 2 = 9600 values, as the samples of the channels
    // are counted singly. Asking for more than two leads leaves more than one to measure and keeps
    // the unsigned subtraction below from wrapping.
    ASSERT_GT(silentTo, silentFrom + 2 * lead);
    const double silent = Rms(wave.samples, silentFrom + lead, silentTo - silentFrom - lead);

    // (2.94 + 1.0005) / 4 is about 0.9851 of the width, just past the edge.
    DragTo(2.94f); // beyond 0.985 of the width
    ASSERT_EQ(AudioManager::Instance()->masterVolume, 1.0f);
    const size_t loudFrom = MixedSamples(wave);
    Listen(0.6);
    const size_t loudTo = MixedSamples(wave);
    ASSERT_GT(loudTo, loudFrom + 2 * lead);
    const double loud = Rms(wave.samples, loudFrom + lead, loudTo - loudFrom - lead);

    // The loud stretch must be over a hundred times the level allowed as silence, so the two
    // results cannot be confused.
    EXPECT_LT(silent, 1e-4) << "volume 0 is silence";
    EXPECT_GT(loud, 0.01) << "volume 1 is heard";
}

} // namespace Testing
