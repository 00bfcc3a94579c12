// One description of an object's keys drives its reading, its writing and its copying.
#include "engine/serialization/PropertyCopier.h"
#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"
#include "engine/serialization/XMLSerializer.h"

#include "engine/core/Console.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{

// A reading in half-units: files hold twice the value kept.
class HalvedKind final : public PropertyKind<float>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, float& value) const override
    {
        // Starts from the held value, so that an absent key gives it back unchanged: 1.0 becomes
        // 2.0, nothing is read, and halving returns 1.0. A file value of 5 ends as 2.5.
        float doubled = value * 2.0f;
        serializer.ReadFloat(key, &doubled);
        value = doubled / 2.0f;
    }
    void WriteTyped(ISerializer& serializer, const char* key, const float& value) const override
    {
        // The reverse of the reading above, so the default 1.0 is written as 2.000000.
        const float doubled = value * 2.0f;
        serializer.WriteFloat(key, &doubled);
    }
};
const HalvedKind Halved;

// Sample object with one property for each feature of the description under test. The defaults are
// mostly values the tests can tell from those they read or copy.
struct Described
{
    // Runs for reading, writing and copying alike, so the order of the calls is also the order of
    // the elements in the written file.
    void Describe(PropertyVisitor& v)
    {
        v.Value(PropertyKey("Name"), name);
        // OldCount is used for reading when Count is absent: OldCount 4 alone gives 4, but Count 8
        // beside OldCount 5 gives 8. Writing uses Count.
        v.Value(PropertyKey("Count").AlsoRead("OldCount"), count);
        v.Value(PropertyKey("Limited"), limited);
        // Limited must be described before this line, because during a reading the condition uses
        // the value just read. Copying goes in regardless; otherwise a limit held by an object
        // that is not limited would be lost in the copy.
        if (limited || v.IsCopying())
            v.Value(PropertyKey("Limit"), limit);
        // Left out of the written file while false, so an ordinary object's text has no Marked
        // element.
        v.Value(PropertyKey("Marked").WhenSet(), marked);
        v.Value(PropertyKey("Spare").KeptForFile(), spare);
        // Read and written as usual but skipped by the copier: a source holding 77 leaves the
        // copy's own 5 in place.
        v.Value(PropertyKey("Own").NoCopy(), own);
        v.Value(PropertyKey("Half"), half, Halved);
        // The keys inside belong to the nested element. Leave is called only after an Enter that
        // returned true, which keeps the two paired.
        if (v.Enter("Group"))
        {
            v.Value(PropertyKey("Inner"), inner);
            v.Value(PropertyKey("Path"), path);
            v.Leave();
        }
        v.Value(PropertyKey("Names"), names);
        // Hands the work to the object's own three functions, since this one key stands for two
        // elements, PairA and PairB.
        v.Custom(PropertyKey("Pair"), *this, PairProperty);
        // Takes part in copying alone: it has no key, and the expected file text holds nothing for
        // it.
        v.Copied(runTime);
    }
    // Builds both element names from the key given in the description, so Pair becomes PairA and
    // PairB. WritePair must build the same names for a file to read back.
    void ReadPair(ISerializer& serializer, const char* key)
    {
        serializer.ReadInt((std::string(key) + "A").c_str(), &pairA);
        serializer.ReadInt((std::string(key) + "B").c_str(), &pairB);
    }
    void WritePair(ISerializer& serializer, const char* key)
    {
        serializer.WriteInt((std::string(key) + "A").c_str(), &pairA);
        serializer.WriteInt((std::string(key) + "B").c_str(), &pairB);
    }
    // Takes only the first number, so the copy test can tell that this function ran: a plain copy
    // of both members would bring pairB along too.
    void CopyPair(const Described& from) { pairA = from.pairA; }

    static const MemberProperty<Described> PairProperty;

    std::string name = "none";
    int32_t count = 1;
    bool limited = false;
    float limit = 9.0f;
    bool marked = false;
    float spare = 0.0f;
    uint32_t own = 5;
    float half = 1.0f;
    Vec2 inner{1.0f, 1.0f};
    std::string path;
    std::vector<std::string> names;
    int32_t pairA = 0;
    int32_t pairB = 0;
    double runTime = 0.0;
};
// The order is read, write, copy. The object is defined after the class, where Described is a
// complete type.
const MemberProperty<Described> Described::PairProperty(&Described::ReadPair, &Described::WritePair,
                                                        &Described::CopyPair);

// Takes a non-const reference because Describe, shared with reading, is not const.
std::string Written(Described& d)
{
    XMLSerializer writer(XMLSerializer::Writing);
    PropertyWriter::Write(d, writer);
    return writer.ToText();
}

TEST(PropertyVisitorTest, ReadingFollowsTheDescriptionAndLeavesAbsentKeysAlone)
{
    auto reader =
        Testing::ParseXml("<root><Name value=\"Crate\"/><OldCount value=\"4\"/>"
                          "<Limit value=\"3\"/><Half value=\"5\"/><Group><Inner x=\"2\" y=\"3\"/></Group>"
                          "<Spare value=\"7\"/><PairA value=\"11\"/><PairB value=\"12\"/></root>");
    // Starts from the defaults, so a field the document does not name must still hold its default
    // afterwards; own stays 5.
    Described d;
    PropertyReader::Read(d, *reader);
    EXPECT_EQ(d.name, "Crate");
    EXPECT_EQ(d.count, 4) << "the key is read under its older spelling";
    EXPECT_EQ(d.limit, 9.0f) << "Limit counts only for a limited object";
    EXPECT_EQ(d.half, 2.5f) << "the custom kind reads half-units";
    EXPECT_EQ(d.inner, (Vec2{2.0f, 3.0f})) << "read inside the group";
    EXPECT_EQ(d.path, "") << "absent inside the group";
    EXPECT_EQ(d.spare, 7.0f) << "a key kept for the file format is read all the same";
    EXPECT_EQ(d.pairA, 11);
    EXPECT_EQ(d.pairB, 12);
    EXPECT_EQ(d.own, 5u);

    auto limited = Testing::ParseXml("<root><Limited value=\"true\"/><Limit value=\"3\"/><Count value=\"8\"/>"
                                     "<OldCount value=\"5\"/></root>");
    // Reads into the same object on purpose. The second document has no Name, so Crate must
    // survive from the first.
    PropertyReader::Read(d, *limited);
    EXPECT_EQ(d.limit, 3.0f) << "the condition sees the value just read";
    EXPECT_EQ(d.count, 8) << "the key's own spelling wins over the older one";
    EXPECT_EQ(d.name, "Crate") << "untouched by a second reading without the key";
}

TEST(PropertyVisitorTest, WritingFollowsTheDescriptionInItsOrder)
{
    // Only the name and the list are changed, so the rest of the expected text shows how defaults
    // are written.
    Described d;
    d.name = "Rock";
    d.names = {"a", "b"};
    const std::string plain = Written(d);
    const std::string expected = "<root>\n"
                                 "    <Name value=\"Rock\"/>\n"
                                 "    <Count value=\"1\"/>\n"
                                 "    <Limited value=\"false\"/>\n"
                                 "    <Spare value=\"0.000000\"/>\n"
                                 "    <Own value=\"5\"/>\n"
                                 "    <Half value=\"2.000000\"/>\n"
                                 "    <Group>\n"
                                 "        <Inner x=\"1.000000\" y=\"1.000000\"/>\n"
                                 "        <Path value=\"\"/>\n"
                                 "    </Group>\n"
                                 "    <Names>\n"
                                 "        <Size value=\"2\"/>\n"
                                 "        <Value_0 value=\"a\"/>\n"
                                 "        <Value_1 value=\"b\"/>\n"
                                 "    </Names>\n"
                                 "    <PairA value=\"0\"/>\n"
                                 "    <PairB value=\"0\"/>\n"
                                 "</root>\n";
    EXPECT_EQ(plain, expected) << "Limit stays out while not limited; Marked while false";
    d.limited = true;
    d.marked = true;
    const std::string set = Written(d);
    EXPECT_NE(set.find("<Limited value=\"true\"/>\n    <Limit value=\"9.000000\"/>"), std::string::npos)
        << set;
    EXPECT_NE(set.find("<Marked value=\"true\"/>"), std::string::npos) << set;

    // Starts from defaults, so a key lost in reading would show in the text wherever the source
    // differs from them, as in Name, Names, Limited and Marked.
    Described back;
    auto reader = Testing::ParseXml(set);
    PropertyReader::Read(back, *reader);
    EXPECT_EQ(Written(back), set) << "what is written reads back to the same text";
}

TEST(PropertyVisitorTest, CopyingTakesEveryPropertyButThoseKeptByTheCopy)
{
    Described from;
    from.name = "Source";
    from.count = 3;
    // Not limited, yet with a limit of 2 instead of the default 9: this pair exercises the copying
    // side of the condition in Describe.
    from.limited = false;
    from.limit = 2.0f;
    from.own = 77;
    from.inner = {5.0f, 6.0f};
    from.names = {"x"};
    from.pairA = 1;
    from.pairB = 2;
    from.runTime = 4.5;
    from.spare = 8.0f;
    Described to;
    Console::BeginCapture();
    PropertyCopier::Copy(from, to);
    // The copy must go through without a console line that mentions Copying.
    EXPECT_EQ(Console::Captured().find("Copying"), std::string::npos) << Console::Captured();
    EXPECT_EQ(to.name, "Source");
    EXPECT_EQ(to.count, 3);
    EXPECT_EQ(to.limit, 2.0f) << "copied although the source writes it only when limited";
    EXPECT_EQ(to.own, 5u) << "marked as not copied";
    EXPECT_EQ(to.inner, (Vec2{5.0f, 6.0f}));
    EXPECT_EQ(to.names, std::vector<std::string>{"x"});
    EXPECT_EQ(to.pairA, 1) << "through the object's own copy function";
    EXPECT_EQ(to.pairB, 0) << "which copies only the first of the pair";
    EXPECT_EQ(to.runTime, 4.5) << "state no file holds";
    EXPECT_EQ(to.spare, 8.0f);
}

} // namespace
