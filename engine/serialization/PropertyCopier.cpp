/*
 * Pairs the source's properties with the copy's by position: one walk lists them, the next takes
 * one entry per property.
 */
#include "engine/serialization/PropertyCopier.h"

#include "engine/core/Console.h"

namespace Engine
{

void PropertyCopier::Recorder::Visit(const PropertyKey&, void* member, const IPropertyKind& kind)
{
    found.push_back({member, &kind});
}

void PropertyCopier::Applier::Visit(const PropertyKey& key, void* member, const IPropertyKind& kind)
{
    if (parted)
        return;
    // Kinds are compared by address: the same kind object means both untyped members have the type
    // its Copy casts to.
    if (next >= found.size() || found[next].kind != &kind)
    {
        Console::Out() << "Copying stopped at " << (key.name[0] ? key.name : "copied state")
                       << ": the copy describes other properties than its source\n";
        parted = true;
        return;
    }
    // Moves on even for a NotCopied key, which the recorder listed too.
    const Found& source = found[next++];
    if (!key.Has(PropertyKey::NotCopied))
        kind.Copy(member, source.member);
}

void PropertyCopier::Applier::Finish() const
{
    if (!parted && next != found.size())
        Console::Out() << "Copying left " << found.size() - next
                       << " properties of the source: the copy describes fewer\n";
}

} // namespace Engine
