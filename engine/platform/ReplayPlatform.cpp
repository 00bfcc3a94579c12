/*
 * Advances a clock of its own in Sleep and Spin, then holds the caller in Pace until the wrapped
 * backend's clock catches up. The two are tied by realOrigin, the real time that stands for zero
 * on the frame clock. WaitForMessages leaves the frame clock alone, so after a long wait the next
 * Pace moves that origin.
 */
#include "engine/platform/ReplayPlatform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{

namespace
{
// Behind the frame clock by more than this, the real clock is not raced: the frames simply start later.
constexpr double MaxLag = 0.1;
constexpr double SpinMargin = 0.0015;
} // namespace

ReplayPlatform::ReplayPlatform(std::unique_ptr<IPlatform> wrapped) : inner(std::move(wrapped))
{
    inner->SetSwapInterval(0);
}

ReplayPlatform::~ReplayPlatform() = default;

bool ReplayPlatform::CreateMainWindow(const std::string& title, int clientWidth, int clientHeight, int& x,
                                      int& y)
{
    return inner->CreateMainWindow(title, clientWidth, clientHeight, x, y);
}

void ReplayPlatform::DestroyMainWindow()
{
    inner->DestroyMainWindow();
}

bool ReplayPlatform::HasWindow() const
{
    return inner->HasWindow();
}

void ReplayPlatform::SetFullscreenMode()
{
    inner->SetFullscreenMode();
}

void ReplayPlatform::SetWindowedMode(int x, int y, int clientWidth, int clientHeight)
{
    inner->SetWindowedMode(x, y, clientWidth, clientHeight);
}

void ReplayPlatform::GetDesktopSize(int& width, int& height) const
{
    inner->GetDesktopSize(width, height);
}

void ReplayPlatform::GetWindowPosition(int& x, int& y) const
{
    inner->GetWindowPosition(x, y);
}

int ReplayPlatform::ShowCursor(bool show)
{
    return inner->ShowCursor(show);
}

void ReplayPlatform::ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon)
{
    inner->ShowMessageBox(text, caption, icon);
}

double ReplayPlatform::NowSeconds()
{
    return now;
}

double ReplayPlatform::WallSeconds()
{
    return inner->WallSeconds();
}

void ReplayPlatform::Sleep(double seconds)
{
    // A NaN or infinity added here would stay in the clock for good.
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return;
    now += seconds;
    Pace();
}

void ReplayPlatform::Spin(double remaining)
{
    // As the test backend: the whole remainder at once, and at least one step of the clock.
    if (!std::isfinite(remaining) || remaining <= 0.0)
        return;
    // The nextafter floor moves the clock even when the remainder is too small to change the sum.
    now = std::max(now + remaining, std::nextafter(now, std::numeric_limits<double>::infinity()));
    Pace();
}

void ReplayPlatform::Pace()
{
    double real = inner->NowSeconds();
    // The first call only ties the clocks together: with now at 0.5 and real at 100.5, the origin
    // becomes 100.
    if (!paced)
    {
        paced = true;
        realOrigin = real - now;
        return;
    }
    const double target = realOrigin + now;
    if (real > target + MaxLag)
    {
        // With origin 100 and now 2 the target is 102; at real time 102.3 the origin becomes
        // 100.3, and later frames keep their spacing.
        realOrigin = real - now;
        return;
    }
    while (real < target)
    {
        const double left = target - real;
        // With 10 ms left this sleeps 8.5 ms, leaving about 1.5 ms to spin; at 3 ms or less it
        // only spins.
        if (left > SpinMargin * 2.0)
            inner->Sleep(left - SpinMargin);
        else
            inner->Spin(left);
        real = inner->NowSeconds();
    }
}

void ReplayPlatform::WaitForMessages(double seconds)
{
    // Real waiting only: the frame clock stands still while nothing is played.
    inner->WaitForMessages(seconds);
}

GLContextStatus ReplayPlatform::CreateGLContext(int major, int minor, std::string& glewError)
{
    const GLContextStatus status = inner->CreateGLContext(major, minor, glewError);
    // The constructor's call came before this context existed, so the interval is set again.
    inner->SetSwapInterval(0);
    return status;
}

void ReplayPlatform::SwapBuffers()
{
    inner->SwapBuffers();
}

void ReplayPlatform::GetDrawableSize(int& width, int& height) const
{
    inner->GetDrawableSize(width, height);
}

bool ReplayPlatform::SetSwapInterval(int interval)
{
    // Nothing is forwarded: a request for an interval other than zero is reported as refused.
    return interval == 0;
}

int ReplayPlatform::DisplayRefreshRate() const
{
    return inner->DisplayRefreshRate();
}

bool ReplayPlatform::TakeQuitRequest()
{
    return inner->TakeQuitRequest();
}

} // namespace Engine
