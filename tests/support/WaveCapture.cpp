/*
 * Routes OpenAL Soft's output through a generated configuration file and reads wave files back as
 * float samples for measuring. Configure puts the configuration in a temporary folder and points
 * environment variables at it, so it has to run before OpenAL first reads its settings. ReadWave
 * then turns a recorded file into samples, and Rms gives the level of a stretch of them.
 */
#include "support/WaveCapture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Testing
{

namespace
{
// Function-local, because Configure runs during static initialisation of the test files.
std::string& FolderPath()
{
    static std::string folder;
    return folder;
} // namespace Testing

std::string& OutputFile()
{
    static std::string output;
    return output;
}

void RemoveFolder()
{
    // Runs at process exit, where an exception would end in terminate, so errors go into a code
    // that is ignored.
    std::error_code code;
    if (!FolderPath().empty())
        std::filesystem::remove_all(FolderPath(), code);
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 80 BB 00 00 gives
// 48000. The top byte is widened first because shifting it as an int could reach the sign bit.
uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
} // namespace

void WaveCapture::Configure(const std::string& drivers, const std::string& outputFile)
{
    std::string& folder = FolderPath();
    std::string& output = OutputFile();
    // A later call keeps the folder and only rewrites the configuration, so the exit handler is
    // registered once.
    if (folder.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "oremba-audio-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (mkdtemp(pattern.data()))
        {
            folder = pattern;
            std::atexit(RemoveFolder);
        }
    }
    output = outputFile.empty() ? folder + "/mix.wav" : outputFile;
    const std::string config = folder + "/alsoft.conf";
    std::ofstream file(config, std::ios::trunc);
    file << "[general]\ndrivers=" << drivers << "\nchannels=mono\nsample-type=float32\nfrequency=48000\n"
         << "output-limiter=false\ndither=false\nhrtf=false\n[wave]\nfile=" << output << "\n";
    // Closed here so that the text is on disk before the environment names the file.
    file.close();
    setenv("ALSOFT_CONF", config.c_str(), 1);
    // The environment's driver list would override the file's; OpenAL's own chatter stays off.
    setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
}

const std::string& WaveCapture::OutputPath()
{
    return OutputFile();
}

const std::string& WaveCapture::Folder()
{
    return FolderPath();
}

bool ReadWave(const std::string& path, WaveData& wave, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as zero bytes and is reported here as well.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
    {
        error = path + " is not a wave file";
        return false;
    }
    int format = 0;
    int bits = 0;
    size_t at = 12;
    wave = WaveData{};
    while (at + 8 <= bytes.size())
    {
        // Each chunk is a four-byte name, a four-byte size and then the body; names other than the
        // two handled here are skipped.
        const unsigned char* chunk = bytes.data() + at;
        const uint32_t size = Le32(chunk + 4);
        const unsigned char* body = chunk + 8;
        if (!std::memcmp(chunk, "fmt ", 4) && at + 8 + 16 <= bytes.size())
        {
            format = Le16(body);
            wave.channels = Le16(body + 2);
            wave.sampleRate = int(Le32(body + 4));
            bits = Le16(body + 14);
            // Extensible format: the real tag opens the sub-format GUID.
            if (format == 0xFFFE && size >= 40 && at + 8 + 26 <= bytes.size())
                format = Le16(body + 24);
        }
        else if (!std::memcmp(chunk, "data", 4))
        {
            const size_t begin = at + 8;
            // A size of zero or one running past the file, as in a recording whose header was not
            // completed, means the data reaches to the end of the file.
            size_t end = (size == 0 || begin + size > bytes.size()) ? bytes.size() : begin + size;
            const size_t width = size_t(bits / 8);
            // Also rejects a data chunk that comes before any format chunk, since channels and
            // width are still zero then.
            if (wave.channels <= 0 || width == 0 || (format != 1 && format != 3))
            {
                error = path + " has an unsupported sample format";
                return false;
            }
            // Drops an incomplete last sample: 10 bytes at a width of 4 leave 8.
            end -= (end - begin) % width;
            for (size_t p = begin; p < end; p += width)
            {
                const unsigned char* s = bytes.data() + p;
                float v = 0.0f;
                // Integers are scaled to the range from -1 to just below 1, so a 16-bit 16384
                // becomes 0.5. Eight-bit samples are unsigned, with silence at 128. Channels stay
                // interleaved in file order.
                if (format == 3 && bits == 32)
                    std::memcpy(&v, s, 4);
                else if (bits == 16)
                    v = float(int16_t(Le16(s))) / 32768.0f;
                else if (bits == 32)
                    v = float(int32_t(Le32(s))) / 2147483648.0f;
                else if (bits == 8)
                    v = (float(s[0]) - 128.0f) / 128.0f;
                wave.samples.push_back(v);
            }
            return true;
        }
        // Chunks are padded to an even length that the size leaves out: a 5-byte body moves on by
        // 14 bytes.
        at += 8 + size + (size & 1);
    }
    error = path + " has no data chunk";
    return false;
}

double Rms(const std::vector<float>& samples, size_t begin, size_t count)
{
    // An empty range counts as silence, which also keeps the division below from being by zero.
    if (begin >= samples.size() || count == 0)
        return 0.0;
    // A range past the end is cut and averaged over what remains: from 90, a count of 20 in 100
    // samples uses 10.
    const size_t end = std::min(samples.size(), begin + count);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin));
}

} // namespace Engine
