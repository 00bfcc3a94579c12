#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Testing
{

/// Named pipes placed where a reader expects files, and a watchdog that frees a reader stuck opening
/// or reading one: once the test has taken longer than any refusal could, it opens the pipes' writing
/// ends and closes them, so the reader sees an empty file and the test can fail instead of hanging.
class PipeWatchdog
{
  public:
    explicit PipeWatchdog(std::vector<std::string> paths) : pipes(std::move(paths))
    {
        for (const std::string& pipe : pipes)
            EXPECT_EQ(mkfifo(pipe.c_str(), 0644), 0) << pipe;
        watchdog = std::thread([this] { Watch(); });
    }
    ~PipeWatchdog()
    {
        Stop();
        for (const std::string& pipe : pipes)
            unlink(pipe.c_str());
    }
    /// Ends the watch; returns how many times a reader had to be freed.
    int Stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        return rescued;
    }

  private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, std::chrono::seconds(3), [this] { return done; }))
            return;
        while (!done)
        {
            for (const std::string& pipe : pipes)
            {
                // Succeeds only while someone has the pipe open for reading.
                const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                {
                    close(fd);
                    ++rescued;
                }
            }
            wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return done; });
        }
    }

    std::vector<std::string> pipes;
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<int> rescued{0};
};

} // namespace Testing
