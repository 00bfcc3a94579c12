#pragma once
#include "engine/platform/IPlatform.h"

#include <memory>

namespace Engine
{

/// The common ground of recording and replaying: a backend wrapped so that the game sees a frame clock
/// instead of the real one. The clock moves only when frame pacing sleeps or spins (exactly as the test
/// backend's does), so every frame of a recording and of its replay lasts the same fixed 1/60 s and
/// everything that reads the clock reads the same values; the wrapped backend's own clock still paces
/// the frames in real time. Vsync is off while wrapped: the frame clock paces. Everything else is
/// passed through to the wrapped backend, which this object owns.
class ReplayPlatform : public IPlatform
{
  public:
    explicit ReplayPlatform(std::unique_ptr<IPlatform> inner);
    ~ReplayPlatform() override;

    bool CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                          int& y) override;
    void DestroyMainWindow() override;
    bool HasWindow() const override;
    void SetFullscreenMode() override;
    void SetWindowedMode(int x, int y, int clientWidth, int clientHeight) override;
    void GetDesktopSize(int& width, int& height) const override;
    void GetWindowPosition(int& x, int& y) const override;
    int ShowCursor(bool show) override;
    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;

    double NowSeconds() override;
    /// The wrapped backend's real clock.
    double WallSeconds() override;
    void Sleep(double seconds) override;
    void Spin(double remaining) override;
    void WaitForMessages(double seconds) override;

    GLContextStatus CreateGLContext(int major, int minor, std::string& glewError) override;
    void SwapBuffers() override;
    void GetDrawableSize(int& width, int& height) const override;
    bool SetSwapInterval(int interval) override;
    int DisplayRefreshRate() const override;
    bool TakeQuitRequest() override;

    IPlatform& Inner() const { return *inner; }
    /// Frames begun so far (message pumps).
    uint32_t FrameCount() const { return frameCount; }

  protected:
    std::unique_ptr<IPlatform> inner;
    uint32_t frameCount = 0;

  private:
    /// Waits on the real clock until it has caught up with the frame clock.
    void Pace();

    double now = 0.0;
    double realOrigin = 0.0;
    bool paced = false;
};

} // namespace Engine
