#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

/// Frame statistics of one scene run: every frame's duration on the real clock (for the mean and the
/// 99th percentile), the simulation steps taken, and, per system taking part in the frame, the mean and
/// the maximum time of its update (work only).
class FrameStats
{
  public:
    enum Slot : size_t
    {
        Factory,
        WindowManager,
        InputManager,
        MenuManager,
        LogicManager,
        PhysicsManager,
        GraphicsManager,
        AudioManager,
        SlotCount
    };

    FrameStats();
    void Reset();
    void AddWork(Slot slot, double seconds);
    void AddFrame(double seconds, int steps = 1);

    uint64_t Frames() const { return frameTimes.size(); }
    uint64_t Steps() const { return steps; }
    /// The frames' durations together.
    double WallSeconds() const;
    uint64_t Updates(Slot slot) const { return systems[slot].count; }
    double MeanMs(Slot slot) const;
    double MaxMs(Slot slot) const { return systems[slot].max * 1000.0; }
    double AverageFrameMs() const;
    double Percentile99Ms() const;
    /// "Frame stats: frames=... avg_ms=... p99_ms=... | Factory=mean/max ... | steps=... wall_s=..."
    std::string Line() const;

    static const char* SlotName(Slot slot);

  private:
    struct System
    {
        uint64_t count = 0;
        double total = 0.0;
        double max = 0.0;
    };
    std::array<System, SlotCount> systems{};
    std::vector<float> frameTimes;
    uint64_t steps = 0;
};

} // namespace Engine
