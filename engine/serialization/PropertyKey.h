#pragma once
#include <cstdint>

namespace Engine
{

/// A key of a property description: the name a file holds it under, and how it is kept. A key the
/// game no longer uses but files carry is marked KeptForFileFormat: it is still read, written back
/// and copied, so a file read and written again keeps it.
struct PropertyKey
{
    enum Flag : uint32_t
    {
        /// Nothing behaves by it; files hold it, so it is read, written and copied as it stands.
        KeptForFileFormat = 1u << 0,
        /// Read and written, never copied: a copy keeps what it was made with.
        NotCopied = 1u << 1,
        /// Read and written only through the XML serializer.
        XmlOnly = 1u << 2,
        /// Written only when it holds something (true, a non-empty text): files without it stay so.
        WrittenWhenSet = 1u << 3,
        /// No key at all: state only copies carry (never read nor written).
        CopyOnly = 1u << 4,
    };

    /// Implicit, so that a plain key reads as its name in a description.
    constexpr PropertyKey(const char* key) : name(key) {}

    /// Files may hold the key under an older spelling too: it is read first, and the key's own
    /// spelling, when present, wins. Writing uses the key's own spelling only.
    constexpr PropertyKey AlsoRead(const char* spelling) const
    {
        PropertyKey k = *this;
        k.olderName = spelling;
        return k;
    }
    constexpr PropertyKey With(uint32_t flag) const
    {
        PropertyKey k = *this;
        k.flags |= flag;
        return k;
    }
    constexpr PropertyKey KeptForFile() const { return With(KeptForFileFormat); }
    constexpr PropertyKey NoCopy() const { return With(NotCopied); }
    constexpr PropertyKey OnlyXml() const { return With(XmlOnly); }
    constexpr PropertyKey WhenSet() const { return With(WrittenWhenSet); }
    constexpr bool Has(uint32_t flag) const { return (flags & flag) != 0; }

    const char* name;
    const char* olderName = nullptr;
    uint32_t flags = 0;
};

} // namespace Engine
