// A checked kind takes a value read only when it passes its check, and otherwise keeps the value held
// and says why on the console.
#include "engine/serialization/CheckedKind.h"
#include "engine/serialization/PropertyReader.h"

#include "engine/core/Console.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{

const CheckedKind<int32_t> Odd([](int32_t value) { return value % 2 != 0; }, "Counter", "an odd number");

struct Counter
{
    void Describe(PropertyVisitor& v) { v.Value("Steps", steps, Odd); }
    int32_t steps = 7;
};

struct Reading
{
    const char* xml;
    int32_t expected;
    const char* message; // what the console says, or nullptr for nothing
};

class CheckedKindTest : public testing::TestWithParam<Reading>
{
};

} // namespace

TEST_P(CheckedKindTest, KeepsTheHeldValueUnlessTheReadOnePasses)
{
    const Reading& reading = GetParam();
    Counter counter;
    auto xml = Testing::ParseXml(std::string("<root>") + reading.xml + "</root>");
    Console::BeginCapture();
    PropertyReader::Read(counter, *xml);
    const std::string said = Console::EndCapture();
    EXPECT_EQ(counter.steps, reading.expected) << reading.xml;
    if (reading.message)
        EXPECT_NE(said.find(reading.message), std::string::npos) << said;
    else
        EXPECT_EQ(said, "") << reading.xml;
}

INSTANTIATE_TEST_SUITE_P(Readings, CheckedKindTest,
                         testing::Values(Reading{"<Steps value=\"3\"/>", 3, nullptr},
                                         Reading{"<Steps value=\"-5\"/>", -5, nullptr},
                                         Reading{"<Steps value=\"4\"/>", 7,
                                                 "Counter Steps 4 is not an odd number: kept 7"},
                                         Reading{"<Other value=\"4\"/>", 7, nullptr}));
