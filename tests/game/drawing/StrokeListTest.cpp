// The brush manager's stroke list: the order a plain list with "the last takes the freed place" keeps,
// and an answer to "is it listed?" that agrees with the contents after every change.
#include "game/drawing/StrokeList.h"

#include "engine/objects/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using Engine::GameObject;
using Game::StrokeList;

namespace
{
// Copies the list into a vector so that one comparison covers both contents and order.
std::vector<GameObject*> Contents(const StrokeList& list)
{
    return {list.begin(), list.end()};
}
} // namespace

// Runs one script against the stroke list and against a plain vector as the model, comparing the
// two after each step.
TEST(StrokeListTest, EveryChangeKeepsTheOrderAndTheAnswerOfAPlainList)
{
    // The objects serve only as distinct addresses; nothing is initialised on them.
    std::array<GameObject, 6> objects;
    GameObject* o[6];
    for (size_t i = 0; i < objects.size(); ++i)
        o[i] = &objects[i];
    struct Step
    {
        const char* what;
        char op; // 'a' add, 'r' remove the object, 'i' remove at index
        // An object number for 'a' and 'r', but a position in the list for 'i'.
        int arg;
    };
    // By object number, the first four adds give 0 1 2 3, and removing 1 gives 0 3 2. With 4
    // added, removing at 0 gives 4 3 2, then removing 4 gives 2 3. Dropping the end, adding 5,
    // removing 2 and adding 0 leaves 5 0.
    const Step steps[] = {
        {"add 0", 'a', 0},
        {"add 1", 'a', 1},
        {"add 2", 'a', 2},
        {"add 3", 'a', 3},
        {"add 1 again", 'a', 1},
        {"remove 1: 3 takes its place", 'r', 1},
        {"remove 1 again", 'r', 1},
        {"remove 5, never listed", 'r', 5},
        {"add 4", 'a', 4},
        {"remove at 0: 4 moves", 'i', 0},
        {"remove 4 (moved)", 'r', 4},
        {"remove at the end", 'i', 1},
        {"add 5", 'a', 5},
        {"remove 2, the only one", 'r', 2},
        {"add 0", 'a', 0},
    };
    StrokeList list;
    std::vector<GameObject*> plain;
    for (const Step& s : steps)
    {
        GameObject* object = s.op == 'i' ? nullptr : o[s.arg];
        if (s.op == 'a')
        {
            list.Add(object);
            if (std::find(plain.begin(), plain.end(), object) == plain.end())
                plain.push_back(object);
        }
        else
        {
            // For 'i' the position has to be inside the list, because nothing here checks it; the
            // script keeps to that.
            const auto at =
                s.op == 'i' ? plain.begin() + s.arg : std::find(plain.begin(), plain.end(), object);
            const bool listed = at != plain.end();
            if (listed)
            {
                *at = plain.back();
                // Also right when the removed entry is the last one: it is copied onto itself and
                // then dropped.
                plain.pop_back();
            }
            if (s.op == 'i')
                list.RemoveAt(static_cast<size_t>(s.arg));
            else
                EXPECT_EQ(list.Remove(object), listed) << s.what;
        }
        EXPECT_EQ(Contents(list), plain) << s.what;
        EXPECT_EQ(list.size(), plain.size()) << s.what;
        // Asks about all six objects, not just the one in this step, so a wrong answer about an
        // entry that was moved shows up too.
        for (GameObject* each : o)
            EXPECT_EQ(list.Contains(each), std::find(plain.begin(), plain.end(), each) != plain.end())
                << s.what << ": object " << (each - o[0]);
    }
    // Guards the script itself: the list and the model could agree at each step and still not have
    // gone through the intended states.
    EXPECT_EQ(plain, (std::vector<GameObject*>{o[5], o[0]})) << "the steps ran as planned";
}

TEST(StrokeListTest, NothingIsListedForNullAndTakingAllEmptiesTheList)
{
    std::array<GameObject, 3> objects;
    StrokeList list;
    list.Add(nullptr);
    EXPECT_TRUE(list.empty()) << "null is never a stroke";
    EXPECT_FALSE(list.Contains(nullptr));
    EXPECT_FALSE(list.Remove(nullptr));
    for (GameObject& object : objects)
        list.Add(&object);
    // Starts with an entry already in it, to show that TakeAll replaces the receiver's contents
    // instead of appending to them.
    StrokeList::Objects taken{&objects[2]};
    list.TakeAll(taken);
    EXPECT_EQ(taken, (StrokeList::Objects{&objects[0], &objects[1], &objects[2]})) << "in their order";
    EXPECT_TRUE(list.empty());
    for (GameObject& object : objects)
        EXPECT_FALSE(list.Contains(&object));
    // Adds an object that was listed before; if its membership had outlived TakeAll, it would be
    // refused as a duplicate.
    list.Add(&objects[1]);
    EXPECT_EQ(Contents(list), (std::vector<GameObject*>{&objects[1]})) << "the list is usable after";
}
