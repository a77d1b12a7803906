// The SWDCF trainer's main operations under every injected fault.

#include "FaultTable.h"
#include "SwdcfActsFixture.h"

#include "trainers/swdcf/GameRecords.h"

namespace kelvane::testing {
namespace {

using namespace swdcf;

// The most entries a row's container image follows: more than any row has.
constexpr std::uint32_t kMostEntries = 8;

class SwdcfFaultTest : public SwdcfActsFixture, public ::testing::WithParamInterface<FaultRow<SwdcfFaultTest>> {
  public:
    static std::vector<FaultRow<SwdcfFaultTest>> Rows();

  protected:
    // A fresh system with the game running, the trainer not yet open.
    void Fresh(bool knownBuild) {
        trainer.reset();
        owner.reset();
        SetUp();
        game = 0;
        if (knownBuild)
            StartKnownGame();
        else
            StartMovedGame();
        Poke32(kSwdcfPlayer + 0x60, 2000); // the step counter
    }

    // Nothing where a word leads outside the game's memory, or to more
    // than a row's container holds.
    Bytes Bounded(Address at, std::uint32_t size) const {
        if (size == 0 || size > kMostEntries * kCreatureRecordSize)
            return {};
        try {
            return sim::Peek(game, at, size);
        } catch (const std::logic_error&) {
            return {};
        }
    }
    std::uint32_t Word(Address at) const {
        const Bytes word = Bounded(at, 4);
        return word.size() == 4 ? Unsigned32At(word, 0) : 0;
    }
    // Each container as one: its words, and what they lead to (the item
    // pointers and their records, the creature records, the magic nodes),
    // so that words which disagree with each other or with what they lead
    // to show.
    ListImage Containers() const {
        Bytes items = sim::Peek(game, ItemTable(), item::kCountField + 4);
        const Bytes pointers = Bounded(Word(ItemTable()), Word(ItemTable() + 4) - Word(ItemTable()));
        items.insert(items.end(), pointers.begin(), pointers.end());
        for (std::size_t at = 0; at + 4 <= pointers.size(); at += 4) {
            const Bytes record = Bounded(Unsigned32At(pointers, at), kItemRecordSize);
            items.insert(items.end(), record.begin(), record.end());
        }
        Bytes creatures = sim::Peek(game, CreatureVector(), 12);
        const Bytes records =
            Bounded(Word(CreatureVector()), Word(CreatureVector() + 4) - Word(CreatureVector()));
        creatures.insert(creatures.end(), records.begin(), records.end());
        Bytes magic = sim::Peek(game, MagicList(), 8);
        Address node = Word(MagicList());
        for (std::uint32_t step = 0; step <= kMostEntries; ++step) {
            const Bytes links = Bounded(node, kMagicNodeSize);
            if (links.empty())
                break;
            magic.insert(magic.end(), links.begin(), links.end());
            node = Unsigned32At(links, 0);
            if (node == Word(MagicList()))
                break;
        }
        return {{ItemTable(), items}, {CreatureVector(), creatures}, {MagicList(), magic}};
    }
};

// Acts whose putting back meets a second fault.
class SwdcfRollbackFaultTest : public SwdcfFaultTest {};

std::vector<FaultRow<SwdcfFaultTest>> SwdcfFaultTest::Rows() {
    using F = SwdcfFaultTest;
    return {
        {"attach to the known build",
         [](F& f) {
             f.Fresh(true);
             f.trainer = std::make_unique<SwdcfTrainer>(*f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(1000 + 10); }, false},
        {"attach to a moved build, searching its code",
         [](F& f) {
             f.Fresh(false);
             f.trainer = std::make_unique<SwdcfTrainer>(*f.owner, f.host);
         },
         [](F&) { sim::AdvanceClock(1000 + 10); }, false},
        {"refresh",
         [](F& f) {
             f.Fresh(true);
             f.OpenAttached();
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"step lock tick",
         [](F& f) {
             f.Fresh(true);
             f.OpenAttached();
             sim::UserSelect(f.form(), kStepMode, kStepModeNoEncounters);
             sim::UserClick(f.form(), kStepLock);
         },
         [](F&) { sim::AdvanceClock(1000); }, false},
        {"free save switched on",
         [](F& f) {
             f.Fresh(true);
             f.OpenAttached();
         },
         [](F& f) { sim::UserClick(f.form(), kFreeSave); }},
        // The containers are full: each add moves its container into memory
        // the trainer allocates in the game.
        {"add an item", [](F& f) { f.Attached(); },
         [](F& f) { sim::UserSelectRows(f.form(), kItemPickList, {f.PickRow(kItemPickList, "金创药")}); }},
        {"add a creature", [](F& f) { f.Attached(); },
         [](F& f) { sim::UserSelectRows(f.form(), kCreaturePickList, {f.PickRow(kCreaturePickList, "鹤")}); }},
        {"add a magic item", [](F& f) { f.Attached(); },
         [](F& f) {
             sim::UserSelectRows(f.form(), kMagicPickList, {f.PickRow(kMagicPickList, "未知物品5053")});
         }},
        {"delete all items", [](F& f) { f.Attached(); }, [](F& f) { sim::UserClick(f.form(), kItemDeleteAll); }},
        {"delete all creatures", [](F& f) { f.Attached(); },
         [](F& f) { sim::UserClick(f.form(), kCreatureDeleteAll); }},
    };
}

TEST_P(SwdcfFaultTest, HoldsUnderEveryFault) {
    RunUnderEveryFault([&] { return game; }, OperationOf<SwdcfFaultTest>(GetParam(), *this),
                       [&] { return Containers(); });
}

TEST_P(SwdcfRollbackFaultTest, HoldsUnderAFailedReadInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<SwdcfFaultTest>(GetParam(), *this), sim::Fault::ReadFails);
}

TEST_P(SwdcfRollbackFaultTest, HoldsUnderAFailedWriteInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<SwdcfFaultTest>(GetParam(), *this), sim::Fault::WriteFails);
}

TEST_P(SwdcfRollbackFaultTest, HoldsUnderTheGameVanishingInItsRollback) {
    RunWithAFaultInTheRollback([&] { return game; }, OperationOf<SwdcfFaultTest>(GetParam(), *this), sim::Fault::ProcessVanishes);
}

INSTANTIATE_TEST_SUITE_P(Rows, SwdcfFaultTest, ::testing::ValuesIn(SwdcfFaultTest::Rows()),
                         RowTestName<SwdcfFaultTest>);
INSTANTIATE_TEST_SUITE_P(Acts, SwdcfRollbackFaultTest, ::testing::ValuesIn(ActsOf(SwdcfFaultTest::Rows())),
                         RowTestName<SwdcfFaultTest>);

} // namespace
} // namespace kelvane::testing
