/*
 * Gathers console text in a 64 KiB buffer and passes it on when the buffer fills or is flushed.
 * All of Console's methods share one stream over one ConsoleBuffer, whose sync() sends pending
 * text to the capture string, standard output, both or neither. The two flags choosing this are
 * read at sync time, so methods that change one flush first and earlier text keeps the earlier
 * setting.
 */
#include "engine/core/Console.h"

#include <cstdio>
#include <streambuf>
#include <vector>

namespace Engine
{

namespace
{

class ConsoleBuffer : public std::streambuf
{
  public:
    ConsoleBuffer() : buffer(64 * 1024) { setp(buffer.data(), buffer.data() + buffer.size()); }
    ~ConsoleBuffer() override { sync(); }

    bool capturing = false;
    bool echo = true;
    std::string captured;

  protected:
    int_type overflow(int_type ch) override
    {
        // Emptying the buffer makes room for `ch`, which is then stored as its first character; an
        // end-of-file value only flushes.
        sync();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override
    {
        const std::ptrdiff_t n = pptr() - pbase();
        if (n > 0)
        {
            if (capturing)
                captured.append(pbase(), static_cast<size_t>(n));
            if (echo)
            {
                std::fwrite(pbase(), 1, static_cast<size_t>(n), stdout);
                std::fflush(stdout);
            }
        }
        setp(buffer.data(), buffer.data() + buffer.size());
        return 0;
    }

  private:
    std::vector<char> buffer;
};

ConsoleBuffer& Buffer()
{
    static ConsoleBuffer* buffer = new ConsoleBuffer(); // outlives every static that logs on exit
    return *buffer;
}

// The heap-held buffer is never deleted, so its own destructor does not run at exit; this static
// writes out what is still pending.
struct FlushAtExit
{
    ~FlushAtExit() { Console::Flush(); }
} flushAtExit;

} // namespace

std::ostream& Console::Out()
{
    static std::ostream* stream = new std::ostream(&Buffer());
    return *stream;
}

void Console::Flush()
{
    Out().flush();
}

void Console::BeginCapture()
{
    Flush();
    Buffer().captured.clear();
    Buffer().capturing = true;
}

std::string Console::EndCapture()
{
    Flush();
    Buffer().capturing = false;
    std::string text;
    text.swap(Buffer().captured);
    return text;
}

std::string Console::Captured()
{
    Flush();
    return Buffer().captured;
}

void Console::SetEcho(bool echo)
{
    Flush();
    Buffer().echo = echo;
}

} // namespace Engine
