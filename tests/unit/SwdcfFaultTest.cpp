// The SWDCF trainer's main operations under every injected fault.

#include "FaultTable.h"
#include "SwdcfFixture.h"
#include "SwdcfRecordBytes.h"

#include "text/ChineseText.h"
#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/GameRecords.h"
#include "trainers/swdcf/RecordImages.h"
#include "trainers/swdcf/RecordPages.h"

namespace kelvane::testing {
namespace {

using namespace swdcf;

// Where the record tabs find the game's containers in these rows, and
// where the game keeps what they hold.
constexpr Address kItemTable = 0x7D93A0;
constexpr Address kCreatureVector = 0x8267EC;
constexpr Address kMagicList = 0x7D938C;
constexpr Address kRecords = kSwdcfHeap + 0x1000;
constexpr std::uint32_t kMagicNodeSize = 12; // a node of the game's own
// The most entries a row's container image follows: more than any row has.
constexpr std::uint32_t kMostEntries = 8;

class SwdcfFaultTest : public SwdcfFixture {
  protected:
    // A fresh system with the game running, the trainer not yet open.
    void Fresh(bool knownBuild) {
        pages.reset();
        recordsForm.reset();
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

    // The record tabs alone on the known build, whose containers hold an
    // item, a creature and a magic item of the game's own; images for one
    // more of each are known.
    void RecordsShown() {
        Fresh(true);
        const Address item = kRecords;
        Poke(item, ItemRecord(7001, "剑"));
        const Address pointers = item + kItemRecordSize;
        Poke32(pointers, item);
        Poke32(kItemTable, pointers);
        Poke32(kItemTable + 4, pointers + 4);
        Poke32(kItemTable + 8, pointers + 8);
        Poke32(kItemTable + item::kCountField, 1);
        const Address creatures = pointers + 16;
        Poke(creatures, CreatureRecord(201, "兽"));
        Poke32(kCreatureVector, creatures);
        Poke32(kCreatureVector + 4, creatures + kCreatureRecordSize);
        Poke32(kCreatureVector + 8, creatures + kCreatureRecordSize);
        const Address head = creatures + kCreatureRecordSize;
        const Address node = head + kMagicNodeSize;
        const Address magicRecord = node + kMagicNodeSize;
        Poke(magicRecord, MagicRecord(5060));
        Poke32(head, node);
        Poke32(head + 4, node);
        Poke32(node, head);
        Poke32(node + 4, head);
        Poke32(node + 8, magicRecord);
        Poke32(kMagicList, head);
        Poke32(kMagicList + 4, 1);

        session = Session{};
        session.game.Attach(window);
        session.game.Verify(true);
        session.moduleBase = base;
        session.imageSize = kSwdcfImageSize;
        session.addresses.itemTable = kItemTable;
        session.addresses.creatureVector = kCreatureVector;
        session.addresses.magicItemList = kMagicList;
        ui::WindowSpec spec;
        spec.tabs = {"物品", "活物", "神魔"};
        AddRecordTabs(spec.controls, 0, 1, 2);
        recordsForm = ui::CreateForm(spec, nullptr);
        RecordImages images{{{6002, "金创药", ItemRecord(6002, "金创药")}},
                            {{102, "鹤", CreatureRecord(102, "鹤")}},
                            {{5053, "乙镜", MagicRecord(5053)}}};
        pages = std::make_unique<RecordPages>(
            *recordsForm, session, ParseCodeRecords("1|6002|金创药|\n3|5053|乙镜|\n"), images, [] {},
            [] { return false; }, [] { return false; });
        sim::UserClick(*recordsForm, kItemRefresh);
        sim::UserClick(*recordsForm, kCreatureRefresh);
        sim::UserClick(*recordsForm, kMagicRefresh);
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
        Bytes items = sim::Peek(game, kItemTable, item::kCountField + 4);
        const Bytes pointers = Bounded(Word(kItemTable), Word(kItemTable + 4) - Word(kItemTable));
        items.insert(items.end(), pointers.begin(), pointers.end());
        for (std::size_t at = 0; at + 4 <= pointers.size(); at += 4) {
            const Bytes record = Bounded(Unsigned32At(pointers, at), kItemRecordSize);
            items.insert(items.end(), record.begin(), record.end());
        }
        Bytes creatures = sim::Peek(game, kCreatureVector, 12);
        const Bytes records =
            Bounded(Word(kCreatureVector), Word(kCreatureVector + 4) - Word(kCreatureVector));
        creatures.insert(creatures.end(), records.begin(), records.end());
        Bytes magic = sim::Peek(game, kMagicList, 8);
        Address node = Word(kMagicList);
        for (std::uint32_t step = 0; step <= kMostEntries; ++step) {
            const Bytes links = Bounded(node, kMagicNodeSize);
            if (links.empty())
                break;
            magic.insert(magic.end(), links.begin(), links.end());
            node = Unsigned32At(links, 0);
            if (node == Word(kMagicList))
                break;
        }
        return {{kItemTable, items}, {kCreatureVector, creatures}, {kMagicList, magic}};
    }

    Session session;
    std::unique_ptr<ui::Form> recordsForm;
    std::unique_ptr<RecordPages> pages;
};

TEST_F(SwdcfFaultTest, EveryOperationHoldsUnderEveryFault) {
    const std::vector<FaultOperation> operations{
        {"attach to the known build",
         [&] {
             Fresh(true);
             trainer = std::make_unique<SwdcfTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000 + 10); }, false},
        {"attach to a moved build, searching its code",
         [&] {
             Fresh(false);
             trainer = std::make_unique<SwdcfTrainer>(*owner, host);
         },
         [] { sim::AdvanceClock(1000 + 10); }, false},
        {"refresh",
         [&] {
             Fresh(true);
             OpenAttached();
         },
         [] { sim::AdvanceClock(1000); }, false},
        {"step lock tick",
         [&] {
             Fresh(true);
             OpenAttached();
             sim::UserSelect(form(), kStepMode, kStepModeNoEncounters);
             sim::UserClick(form(), kStepLock);
         },
         [] { sim::AdvanceClock(1000); }, false},
        {"free save switched on",
         [&] {
             Fresh(true);
             OpenAttached();
         },
         [&] { sim::UserClick(form(), kFreeSave); }},
        {"add an item", [&] { RecordsShown(); },
         [&] { sim::UserSelectRows(*recordsForm, kItemPickList, {0}); }},
        {"add a creature", [&] { RecordsShown(); },
         [&] { sim::UserSelectRows(*recordsForm, kCreaturePickList, {0}); }},
        {"add a magic item", [&] { RecordsShown(); },
         [&] { sim::UserSelectRows(*recordsForm, kMagicPickList, {0}); }},
        {"delete all items", [&] { RecordsShown(); }, [&] { sim::UserClick(*recordsForm, kItemDeleteAll); }},
        {"delete all creatures", [&] { RecordsShown(); },
         [&] { sim::UserClick(*recordsForm, kCreatureDeleteAll); }},
    };
    for (const FaultOperation& operation : operations)
        RunUnderEveryFault([&] { return game; }, operation, [&] { return Containers(); });
}

} // namespace
} // namespace kelvane::testing
