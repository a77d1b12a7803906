// The SWDCF game's three containers over any memory: the item table, the
// creature vector and the circular magic list read within the cap, and a
// list taken as whole really is.

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "trainers/swdcf/GameRecords.h"

#include <set>

// Drives the SWDCF container readers over fuzzed memory at addresses the game object chooses, and
// checks only what each reader promises when it succeeds. An item table's shown row count must
// stay within kMaxRecords, and its pointer read must return exactly that many entries; a creature
// vector's shown count keeps the same cap. A magic walk asked for up to 5000 nodes returns no more
// than asked. When a magic list is accepted as whole, its nodes must number exactly its count,
// stay within the cap, be pairwise distinct and never include the list's head.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    using namespace kelvane::swdcf;
    fuzz::FuzzGame game(data, size, 16);
    const GameSession& session = game.session();

    if (const auto table = ReadItemTable(session, game.ChosenAddress())) {
        const std::uint32_t shown = ShownItemCount(*table);
        fuzz::Require(shown <= kMaxRecords, "the item rows keep the cap");
        if (const auto pointers = ReadItemPointers(session, *table, shown))
            fuzz::Require(pointers->size() == shown, "every pointer read");
        IsWhole(*table);
    }
    if (const auto vector = ReadVectorHeader(session, game.ChosenAddress())) {
        fuzz::Require(ShownCreatureCount(*vector) <= kMaxRecords, "the creature rows keep the cap");
        IsWholeCreatureVector(*vector);
    }

    const auto walked = WalkMagicNodes(session, game.ChosenAddress(), game.Chosen<std::uint32_t>(0, 5000));
    fuzz::Require(walked.size() <= 5000, "a magic walk keeps its count");
    if (const auto list = ReadMagicList(session, game.ChosenAddress())) {
        if (const auto nodes = WholeMagicNodes(session, *list)) {
            fuzz::Require(nodes->size() == static_cast<std::size_t>(list->count) &&
                              nodes->size() <= kMaxRecords,
                          "a whole list has its count of entries");
            fuzz::Require(std::set<Address>(nodes->begin(), nodes->end()).size() == nodes->size() &&
                              std::set<Address>(nodes->begin(), nodes->end()).count(list->head) == 0,
                          "a whole list visits each node once and not its head");
        }
    }
    return 0;
}
