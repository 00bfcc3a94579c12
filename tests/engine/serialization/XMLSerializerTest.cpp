/*
 * Checks the XML serializer's file format from both sides: the exact text it writes, and what a
 * reader does with good, absent, malformed and oversized input. Most tests build a document,
 * either as literal text or with a writer's ToText, and parse it with the helper below to read
 * values back. Fields are given starting values before a read, because the rule tested most often
 * is that an absent key or a refused value leaves the field as it was. Refused values are also
 * looked for on the captured console.
 */
#include "engine/serialization/XMLSerializer.h"

#include "engine/core/Console.h"

#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using Engine::XMLSerializer;

namespace
{

// The caller owns the serializer and must keep it while using the nodes and references obtained
// from it.
std::unique_ptr<XMLSerializer> Parse(const std::string& text)
{
    return Testing::ParseXml(text);
}

TEST(XMLSerializerTest, WritesScalarsWithTheFileFormatConventions)
{
    XMLSerializer writer(XMLSerializer::Writing);
    // Most of these fractions are exact in binary, so the six decimals in the expected text
    // involve no rounding.
    const float half = 0.5f;
    const bool yes = true;
    const uint32_t u = 7;
    const int32_t i = -3;
    const std::string s = "Player";
    const Engine::Vec2 v{1.0f, -2.0f};
    const Engine::Color c{0.25f, 0.5f, 0.75f, 1.0f};
    writer.WriteFloat("Density", &half);
    writer.WriteBool("isSensor", &yes);
    writer.WriteUnsigned("Layer", &u);
    writer.WriteInt("Type", &i);
    writer.WriteString("Name", &s);
    writer.WriteVec2("Offset", &v);
    writer.WriteColor("Color", &c);
    const std::string text = writer.ToText();
    // Looks for each element anywhere in the text, so the order and the indentation are not tested
    // here.
    for (const char* expected :
         {"<Density value=\"0.500000\"/>", "<isSensor value=\"true\"/>", "<Layer value=\"7\"/>",
          "<Type value=\"-3\"/>", "<Name value=\"Player\"/>", "<Offset x=\"1.000000\" y=\"-2.000000\"/>",
          "<Color r=\"0.250000\" g=\"0.500000\" b=\"0.750000\" a=\"1.000000\"/>"})
        EXPECT_NE(text.find(expected), std::string::npos) << "missing " << expected << " in\n" << text;
}

TEST(XMLSerializerTest, ReadsOnlyWhatIsPresent)
{
    auto parsed =
        Parse("<root><Density/><Flag value=\"1\"/><Caps value=\"True\"/><On value=\"true\"/></root>");
    XMLSerializer& reader = *parsed;
    float density = 3.0f;
    float absent = 4.0f;
    // The first two start as true, so a reader that took 1 or True for false would be caught by
    // the checks on the field; one that took them for true is caught by the console messages. The
    // last starts as false, to prove that a proper true is stored.
    bool flag = true;
    bool caps = true;
    bool on = false;
    reader.ReadFloat("Density", &density);
    reader.ReadFloat("Friction", &absent);
    Engine::Console::BeginCapture();
    reader.ReadBool("Flag", &flag);
    reader.ReadBool("Caps", &caps);
    reader.ReadBool("On", &on);
    const std::string log = Engine::Console::EndCapture();
    EXPECT_EQ(density, 0.0f) << "an element without its value attribute reads as 0";
    EXPECT_EQ(absent, 4.0f) << "an absent key leaves the field alone";
    EXPECT_TRUE(flag) << "only the texts true and false are read: anything else leaves the field alone";
    EXPECT_TRUE(caps);
    EXPECT_TRUE(on);
    EXPECT_NE(log.find("Invalid value \"1\" for Flag (expected true or false): ignored"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Invalid value \"True\" for Caps (expected true or false): ignored"),
              std::string::npos)
        << log;
}

TEST(XMLSerializerTest, TransformRotationIsDegreesOnDisk)
{
    XMLSerializer writer(XMLSerializer::Writing);
    Engine::Transform2D t;
    // A quarter turn in radians, kept in memory that way and written as 90 degrees.
    t.rotation = 1.5707964f;
    t.translateX = 2.0f;
    writer.WriteTransform("Local", &t);
    const std::string text = writer.ToText();
    // Stops after three decimals, because the float is not exactly half of pi and the later digits
    // may differ.
    EXPECT_NE(text.find("<Rotate value=\"90.000"), std::string::npos) << text;

    auto parsed = Parse(text);
    XMLSerializer& reader = *parsed;
    Engine::Transform2D back;
    reader.ReadTransform("Local", &back);
    // The tolerance covers the rounding in the conversion to degrees, to text and back.
    EXPECT_NEAR(back.rotation, 1.5707963f, 1e-6f);
    EXPECT_EQ(back.translateX, 2.0f);
    EXPECT_EQ(back.scaleX, 1.0f);
}

TEST(XMLSerializerTest, ListsWriteSizeThenIndexedValues)
{
    XMLSerializer writer(XMLSerializer::Writing);
    writer.WriteVec2List("Points", {{1, 2}, {3, 4}, {5, 6}});
    const std::string text = writer.ToText();
    const size_t size = text.find("<Size value=\"3\"/>");
    const size_t v0 = text.find("<Value_0 x=\"1.000000\"");
    const size_t v2 = text.find("<Value_2 x=\"5.000000\"");
    // These must stop the test on failure: npos is the largest size_t, so a missing Value_2 would
    // pass the comparison of positions below.
    ASSERT_NE(size, std::string::npos) << text;
    ASSERT_NE(v0, std::string::npos) << text;
    ASSERT_NE(v2, std::string::npos) << text;
    EXPECT_LT(size, v0);
    EXPECT_LT(v0, v2);

    auto parsed = Parse(text);
    XMLSerializer& reader = *parsed;
    std::vector<Engine::Vec2> points;
    reader.ReadVec2List("Points", &points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], (Engine::Vec2{5, 6}));
}

TEST(XMLSerializerTest, ChildNodesFollowTheDocument)
{
    // The two A elements differ, the first having a child, and B stands between them, so both
    // lookup by name and document order can be seen.
    auto parsed = Parse("<root><A><x/></A><B/><A/></root>");
    XMLSerializer& reader = *parsed;
    Engine::ISerializer* first = reader.GetChild("A");
    ASSERT_NE(first, nullptr);
    // A null name asks for the first child, whatever it is called; a node without children answers
    // null, as B does further down.
    EXPECT_EQ(first->GetChild(nullptr)->GetName(), "x");
    Engine::ISerializer* b = first->GetNextSibling();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "B");
    // The second A follows B and is the last, so two steps from B run off the end.
    EXPECT_EQ(b->GetNextSibling()->GetNextSibling(), nullptr);
    EXPECT_EQ(reader.GetChild("A"), first) << "two nodes share the key: the first one answers";
    EXPECT_EQ(reader.GetNextSibling(), nullptr) << "the root has no siblings";
    EXPECT_EQ(b->GetChild(nullptr), nullptr);

    const std::string second = "<root><C/></root>";
    // Loading again drops the earlier tree, so the node pointers taken above are not used after
    // this point.
    ASSERT_TRUE(reader.LoadText(second.data(), second.size()));
    EXPECT_EQ(reader.GetChild("A"), nullptr) << "a second load replaces the first tree";
    EXPECT_NE(reader.GetChild("C"), nullptr);
}

// One text to refuse, and the name of the reading function to try it with: float, unsigned, or
// anything else for int.
struct BadValue
{
    const char* text;
    const char* type;
};

class BadValueTest : public ::testing::TestWithParam<BadValue>
{
};

TEST_P(BadValueTest, IsRefusedWithAMessageAndTheFieldKeepsItsValue)
{
    const BadValue bad = GetParam();
    const std::string doc = std::string("<root><K value=\"") + bad.text + "\"/></root>";
    auto parsed = Parse(doc);
    XMLSerializer& reader = *parsed;
    Engine::Console::BeginCapture();
    // Starting values that no case's text spells, so any store by the function under test shows.
    float f = 1.5f;
    uint32_t u = 9;
    int32_t i = -9;
    if (std::string(bad.type) == "float")
        reader.ReadFloat("K", &f);
    else if (std::string(bad.type) == "unsigned")
        reader.ReadUnsigned("K", &u);
    else
        reader.ReadInt("K", &i);
    const std::string log = Engine::Console::EndCapture();
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(u, 9u);
    EXPECT_EQ(i, -9);
    EXPECT_NE(log.find("Invalid value"), std::string::npos) << "no message for " << bad.text;
}

// Covers text that is no number, floats that are not finite or overflow, and integers just out of
// range: 4294967296 is one more than 32 unsigned bits hold, and 2147483648 one more than a signed
// 32-bit integer holds. An empty text is refused too, unlike a missing value attribute, which
// reads as 0 for a float.
INSTANTIATE_TEST_SUITE_P(Values, BadValueTest,
                         ::testing::Values(BadValue{"abc", "float"}, BadValue{"nan", "float"},
                                           BadValue{"inf", "float"}, BadValue{"1e999", "float"},
                                           BadValue{"", "float"}, BadValue{"-1", "unsigned"},
                                           BadValue{"4294967296", "unsigned"}, BadValue{"x1", "unsigned"},
                                           BadValue{"2147483648", "int"}, BadValue{"--2", "int"}));

TEST(XMLSerializerTest, HugeFiniteFloatsStillRoundTrip)
{
    XMLSerializer writer(XMLSerializer::Writing);
    // Close to the largest float, about 3.4e38, so a range check that is too strict would refuse
    // it. With six decimals such a number has 39 digits before the point, which a short text
    // buffer could not hold.
    const float huge = 3.0e38f;
    writer.WriteFloat("K", &huge);
    auto parsed = Parse(writer.ToText());
    XMLSerializer& reader = *parsed;
    float back = 0.0f;
    reader.ReadFloat("K", &back);
    EXPECT_FLOAT_EQ(back, huge);
}

TEST(XMLSerializerTest, MalformedDocumentsAreRefused)
{
    // The last two cases go 100000 characters or levels deep, so a parser that calls itself once
    // per level without a bound could run out of stack instead of returning false.
    const std::string deep = std::string(100000, '<').append(">");
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    const std::string cases[] = {"",
                                 "<root><Spaces>",
                                 "\x01\x02\xff\xfe garbage \x00 more",
                                 "not xml at all",
                                 "<root></wrong>",
                                 deep,
                                 nested};
    for (const std::string& text : cases)
    {
        XMLSerializer reader(XMLSerializer::Reading);
        EXPECT_FALSE(reader.LoadText(text.data(), text.size())) << "accepted: " << text.substr(0, 40);
        // A refused document must leave no partial tree, even where it began well, as in the case
        // with an unclosed Spaces element.
        EXPECT_EQ(reader.GetChild(nullptr), nullptr);
    }
    XMLSerializer reader(XMLSerializer::Reading);
    EXPECT_FALSE(reader.LoadFile("./no/such/file.xml"));
    // A null path is refused like a missing file.
    EXPECT_FALSE(reader.LoadFile(nullptr));
}

TEST(XMLSerializerTest, ListSizesBeyondReasonAreIgnored)
{
    // The size still fits in 32 unsigned bits, so it is a valid number and has to be refused as a
    // list size. The one value present must not be taken either: the list keeps its old entry and
    // is neither cleared nor grown.
    auto parsed = Parse("<root><L><Size value=\"4000000000\"/><Value_0 value=\"a\"/></L></root>");
    XMLSerializer& reader = *parsed;
    std::vector<std::string> list{"kept"};
    Engine::Console::BeginCapture();
    reader.ReadStringList("L", &list);
    Engine::Console::EndCapture();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], "kept");
}

} // namespace
