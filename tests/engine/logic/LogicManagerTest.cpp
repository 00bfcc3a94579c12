#include "engine/core/Systems.h"
#include "engine/core/Error.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/LogicComp.h"
#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{

std::vector<int> order;

class Counter : public LogicComp
{
    ENGINE_TYPE(Testing::Counter, LogicComp)
  public:
    explicit Counter(int tag) : tag(tag) { enabled = true; }
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override
    {
        order.push_back(tag);
        if (spawn)
            spawned = std::make_unique<Counter>(tag * 10);
        spawn = false;
        if (fail)
            throw Error("a failing update");
    }
    int tag;
    bool spawn = false;
    bool fail = false;
    std::unique_ptr<Counter> spawned;
};

TEST(LogicManagerTest, UpdatesEnabledComponentsInConstructionOrderIncludingNewOnes)
{
    Systems systems;
    systems.Create<LogicManager>();
    order.clear();
    Counter a(1), b(2), c(3);
    b.enabled = false;
    a.spawn = true;
    a.fail = true; // an engine error is swallowed and the pass goes on
    LogicManager::Instance()->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(LogicManager::Instance()->logicComponents.size(), 4u) << "disabled components stay listed";
    a.spawned.reset();
    EXPECT_EQ(LogicManager::Instance()->logicComponents.size(), 3u);
}

TEST(RandomGeneratorTest, DrawsStayInTheirRangesAndRepeatAfterSeeding)
{
    Systems systems;
    systems.Create<RandomGenerator>();
    RandomGenerator* random = RandomGenerator::Instance();
    random->Seed(7);
    std::vector<float> first;
    bool sawOne = false;
    for (int i = 0; i < 200000; ++i)
    {
        const float u = random->RandomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sawOne = sawOne || u == 1.0f;
        if (i < 5)
            first.push_back(u);
    }
    EXPECT_TRUE(sawOne) << "the top of the range is reachable";
    random->Seed(7);
    for (float u : first)
        EXPECT_EQ(random->RandomUnit(), u);
    for (int i = 0; i < 1000; ++i)
    {
        const float s = random->Symmetric(0.25f);
        ASSERT_GE(s, -0.25f);
        ASSERT_LE(s, 0.25f);
        const float r = random->Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
    }
}

} // namespace
