/*
 * Keeps one process-wide set of game facts and, apart from it, one borrowed pointer to the
 * progress record, both made on first use so that no start-up order between files matters.
 */
#include "engine/app/GameFacts.h"

namespace Engine
{

namespace
{
GameFacts& Installed()
{
    static GameFacts facts;
    return facts;
}

IProgressRecord*& Lent()
{
    static IProgressRecord* record = nullptr;
    return record;
}
} // namespace

const GameFacts& GameFacts::Get()
{
    return Installed();
}

void GameFacts::Install(const GameFacts& facts)
{
    Installed() = facts;
}

IProgressRecord* GameFacts::Progress()
{
    return Lent();
}

void GameFacts::LendProgress(IProgressRecord* record)
{
    Lent() = record;
}

void GameFacts::ReturnProgress(const IProgressRecord* record)
{
    // An owner that goes late must not take away a record that another has lent since.
    if (Lent() == record)
        Lent() = nullptr;
}

} // namespace Engine
