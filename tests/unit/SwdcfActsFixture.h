#pragma once

// The game the SWDCF tables of acts (under every fault, and taken back by
// "撤销") start each case from: the known build with one record of the
// game's own in each container, each container full, every tab read, and the
// trainer knowing one more record of each kind from a file the player
// imported.

#include "SwdcfFixture.h"
#include "SwdcfRecordBytes.h"

#include <string>
#include <utility>

namespace kelvane::testing {

class SwdcfActsFixture : public SwdcfFixture {
  protected:
    static constexpr Address kMoney = kSwdcfBase + 0x3D93CC;
    static constexpr Address kEncounterBranch = kSwdcfBase + 0x1627E + 19;
    static constexpr Address kRecords = kSwdcfHeap + 0x1000;
    static constexpr std::uint32_t kMagicNodeSize = 12; // a node of the game's own

    TrainerWindow& Attached() {
        trainer.reset();
        owner.reset();
        SetUp();
        StartKnownGame();
        Poke32(kMoney, 300);
        Poke(kEncounterBranch, {0x75, 0x40});
        PutContainers();
        OpenAttached();
        for (int refresh : {swdcf::kItemRefresh, swdcf::kCreatureRefresh, swdcf::kMagicRefresh})
            sim::UserClick(form(), refresh);
        Import(swdcf::kItemImport, "C:\\下载\\云之遥物品.txt", ItemRecord(6002, "金创药"));
        Import(swdcf::kCreatureImport, "C:\\下载\\云之遥活物.txt", CreatureRecord(102, "鹤"));
        Import(swdcf::kMagicImport, "C:\\下载\\云之遥法宝.txt", MagicRecord(5053));
        return *trainer;
    }
    // Where the known build's code says the containers are.
    Address ItemTable() const { return KnownEntry(base, swdcf::kSignatures[3]); }
    Address CreatureVector() const { return KnownEntry(base, swdcf::kSignatures[5]); }
    Address MagicList() const { return KnownEntry(base, swdcf::kSignatures[6]); }
    // The pick list's row whose first cell starts with the name.
    int PickRow(int list, const std::string& name) {
        for (int row = 0; row < form().RowCount(list); ++row)
            if (form().Cell(list, row, 0).rfind(name, 0) == 0)
                return row;
        ADD_FAILURE() << "no pick row " << name;
        return 0;
    }

  private:
    void Import(int button, const std::string& file, const Bytes& record) {
        sim::PutFile(file, std::string(record.begin(), record.end()));
        sim::AnswerFileDialog(file);
        sim::UserClick(form(), button);
    }
    void PutContainers() {
        const Address item = kRecords;
        Poke(item, ItemRecord(7001, "剑"));
        const Address pointers = item + swdcf::kItemRecordSize;
        Poke32(pointers, item);
        Poke32(ItemTable(), pointers);
        Poke32(ItemTable() + 4, pointers + 4);
        Poke32(ItemTable() + 8, pointers + 4);
        Poke32(ItemTable() + 0x24, 1);

        const Address creatures = pointers + 16;
        Poke(creatures, CreatureRecord(201, "兽"));
        Poke32(CreatureVector(), creatures);
        Poke32(CreatureVector() + 4, creatures + swdcf::kCreatureRecordSize);
        Poke32(CreatureVector() + 8, creatures + swdcf::kCreatureRecordSize);

        const Address head = creatures + swdcf::kCreatureRecordSize;
        const Address node = head + kMagicNodeSize;
        const Address magic = node + kMagicNodeSize;
        Poke(magic, MagicRecord(5060));
        for (const auto& [at, value] :
             {std::pair{head, node}, {head + 4, node}, {node, head}, {node + 4, head}, {node + 8, magic}})
            Poke32(at, value);
        Poke32(MagicList(), head);
        Poke32(MagicList() + 4, 1);
    }
};

} // namespace kelvane::testing
