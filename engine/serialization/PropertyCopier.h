#pragma once
#include "engine/serialization/PropertyVisitor.h"

#include <vector>

namespace Engine
{

/// Copies every property of a description (keys and copied state, not those marked NotCopied) from
/// one object to another of the same type: the source's description is walked first to learn where
/// each value lives, then the copy's, assigning each in turn. A condition inside a description sees
/// the copy's values already copied before it, so both walks meet the same properties.
class PropertyCopier
{
  public:
    template <class T> static void Copy(const T& from, T& to)
    {
        Recorder recorder;
        // Walking a description changes nothing; Describe hands out members to read or assign.
        const_cast<T&>(from).Describe(recorder);
        Applier applier(recorder.found);
        to.Describe(applier);
        applier.Finish();
    }

  private:
    struct Found
    {
        const void* member;
        const IPropertyKind* kind;
    };
    class Recorder final : public PropertyVisitor
    {
      public:
        bool Enter(const char*) override { return true; }
        void Leave() override {}
        bool IsCopying() const override { return true; }
        std::vector<Found> found;

      protected:
        void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) override;
    };
    class Applier final : public PropertyVisitor
    {
      public:
        explicit Applier(const std::vector<Found>& from) : found(from) {}
        bool Enter(const char*) override { return true; }
        void Leave() override {}
        bool IsCopying() const override { return true; }
        /// Reports a description whose two walks did not meet the same properties.
        void Finish() const;

      protected:
        void Visit(const PropertyKey& key, void* member, const IPropertyKind& kind) override;

      private:
        const std::vector<Found>& found;
        size_t next = 0;
        bool parted = false;
    };
};

} // namespace Engine
