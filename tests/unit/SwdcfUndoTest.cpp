// "撤销" in the SWDCF trainer. An add that grows a full container moves it
// into memory the trainer allocates in the game: taking it back puts back
// the words that made the new memory reachable and leaves the memory
// allocated, as the game may already hold a pointer into it.

#include "SwdcfFixture.h"
#include "SwdcfRecordBytes.h"
#include "UndoTable.h"

#include "text/ChineseText.h"

namespace kelvane::testing {
namespace {

using namespace swdcf;

constexpr Address kMoney = kSwdcfBase + 0x3D93CC;
constexpr Address kEncounterBranch = kSwdcfBase + 0x1627E + 19;
constexpr Address kRecords = kSwdcfHeap + 0x1000;

class SwdcfUndoTest : public SwdcfFixture {
  protected:
    // The known build with one record of the game's own in each container,
    // each container full, every tab read, and the trainer knowing one more
    // record of each kind from a file the player imported.
    TrainerWindow& Attached() {
        trainer.reset();
        owner.reset();
        SetUp();
        StartKnownGame();
        Poke32(kMoney, 300);
        Poke(kEncounterBranch, {0x75, 0x40});
        PutContainers();
        OpenAttached();
        for (int refresh : {kItemRefresh, kCreatureRefresh, kMagicRefresh})
            sim::UserClick(form(), refresh);
        Import(kItemImport, "C:\\下载\\云之遥物品.txt", ItemRecord(6002, "金创药"));
        Import(kCreatureImport, "C:\\下载\\云之遥活物.txt", CreatureRecord(102, "鹤"));
        Import(kMagicImport, "C:\\下载\\云之遥法宝.txt", MagicRecord(5053));
        return *trainer;
    }
    void Import(int button, const std::string& file, const Bytes& record) {
        sim::PutFile(file, std::string(record.begin(), record.end()));
        sim::AnswerFileDialog(file);
        sim::UserClick(form(), button);
    }
    void PutContainers() {
        const Address item = kRecords;
        Poke(item, ItemRecord(7001, "剑"));
        const Address pointers = item + kItemRecordSize;
        Poke32(pointers, item);
        const Address table = KnownEntry(base, kSignatures[3]);
        Poke32(table, pointers);
        Poke32(table + 4, pointers + 4);
        Poke32(table + 8, pointers + 4);
        Poke32(table + 0x24, 1);

        const Address creatures = pointers + 16;
        Poke(creatures, CreatureRecord(201, "兽"));
        const Address vector = KnownEntry(base, kSignatures[5]);
        Poke32(vector, creatures);
        Poke32(vector + 4, creatures + kCreatureRecordSize);
        Poke32(vector + 8, creatures + kCreatureRecordSize);

        const Address head = creatures + kCreatureRecordSize;
        const Address node = head + 12;
        const Address magic = node + 12;
        Poke(magic, MagicRecord(5060));
        for (const auto& [at, value] :
             {std::pair{head, node}, {head + 4, node}, {node, head}, {node + 4, head}, {node + 8, magic}})
            Poke32(at, value);
        const Address list = KnownEntry(base, kSignatures[6]);
        Poke32(list, head);
        Poke32(list + 4, 1);
    }
    // The pick list's row whose first cell starts with the name.
    int PickRow(int list, const std::string& name) {
        for (int row = 0; row < form().RowCount(list); ++row)
            if (form().Cell(list, row, 0).rfind(name, 0) == 0)
                return row;
        ADD_FAILURE() << "no pick row " << name;
        return 0;
    }
};

TEST_F(SwdcfUndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const auto attached = [&]() -> TrainerWindow& { return Attached(); };
    const std::vector<UndoCase> cases{
        {"edit money", attached,
         [&] {
             sim::UserType(form(), kMoneyBox, "5000");
             sim::UserLeave(form(), kMoneyBox);
         }},
        {"encounter code patched", attached,
         [&] { sim::UserSelect(form(), kEncounterCodeBox, kEncounterCodeNone); }},
        {"edit an item count", attached, [&] { sim::UserEditCell(form(), kItemGrid, 0, 3, "55"); }},
        {"set all items' first count", attached, [&] { sim::UserClick(form(), kFirstCountAll); }, "整理＝99"},
        {"set all creatures' count", attached, [&] { sim::UserClick(form(), kCreatureCountAll); }, "数量＝99"},
        {"set all magic items' experience", attached, [&] { sim::UserClick(form(), kExperienceAll); },
         "法宝经验=330000"},
        {"add an item, growing the table", attached,
         [&] {
             sim::UserSelectRows(form(), kItemPickList, {PickRow(kItemPickList, "金创药")});
         },
         "添加 金创药"},
        {"add a creature, growing the vector", attached,
         [&] {
             sim::UserSelectRows(form(), kCreaturePickList, {PickRow(kCreaturePickList, "鹤")});
         },
         "添加 鹤"},
        {"add a magic item", attached,
         [&] {
             sim::UserSelectRows(form(), kMagicPickList, {PickRow(kMagicPickList, "未知物品5053")});
         },
         "添加 未知物品5053"},
        {"delete all items", attached, [&] { sim::UserClick(form(), kItemDeleteAll); }, "全部删除"},
        {"delete all creatures", attached, [&] { sim::UserClick(form(), kCreatureDeleteAll); }},
    };
    RunUndoTable([&] { return game; }, cases);
}

} // namespace
} // namespace kelvane::testing
