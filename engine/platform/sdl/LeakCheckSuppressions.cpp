// Under AddressSanitizer the leak check runs at exit; what the libraries below the platform layer lose
// by themselves is theirs to fix, so the report is left to the engine's own allocations.
#if defined(__SANITIZE_ADDRESS__)
#define OREMBA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define OREMBA_LEAK_CHECK 1
#endif
#endif

#ifdef OREMBA_LEAK_CHECK
extern "C" const char* __lsan_default_suppressions()
{
    // libdbus, connected by SDL's video subsystem, orphans a read buffer of its connection.
    return "leak:libdbus-1.so\n";
}
#endif
