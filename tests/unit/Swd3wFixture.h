#pragma once

// A simulated SWD3W game, the supported release v2.03 with its slot areas in
// place, and the SWD3W trainer attached to it.

#include "Swd3Fixture.h"

namespace kelvane::testing {

class Swd3wFixture : public Swd3EngineFixture {
  protected:
    static constexpr Address kReleaseText = 0x4BDE50;
    static constexpr Address kRecordA = 0x4C3ED8;
    static constexpr Address kRecordB = 0x4C56C0;
    static constexpr Address kMoney = 0x4C5330;
    static constexpr Address kEquipment = 0x4E3C70;
    static constexpr Address kWeaponList = 0x4C5308;
    static constexpr Address kMagicItemList = 0x4D0F18;
    static constexpr Address kOwnedItemList = 0x4C1FD8;
    static constexpr Address kSkillLists = 0x4C1B28;
    static constexpr Address kAffectionPointer = 0x4C55B0;
    static constexpr Address kGhostKindPointer = 0x44013F;
    static constexpr Address kGhost = 0x4CFBD0;
    static constexpr Address kBattleState = 0x4E57FA;
    static constexpr Address kSkillSlotBase = 0x30042040;
    static constexpr Address kItemSlotBase = 0x30048040;
    static constexpr std::uint32_t kSkillArea = 0x1500;
    // Where the game keeps its own nodes and tables in these tests.
    static constexpr Address kHeap = 0x02000000;
    static constexpr Address kAffection = kHeap + 0x9000;
    static constexpr Address kGhostKindField = kHeap + 0x9800;

    // The game's process and window with the release text; no battle (the
    // battle word reads 0 during one), and the slot areas unless told
    // otherwise.
    void StartGame(const std::string& release = "v2.03", bool slotArea = true) {
        game = sim::StartProcess("swd3w.exe");
        sim::MapRegion(game, 0x400000, 0x120000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kHeap, 0x20000, sim::Protection::ReadWrite);
        if (slotArea)
            sim::MapRegion(game, 0x30040000, 0x10000, sim::Protection::ReadWrite);
        PokeText(kReleaseText, release);
        PokeOriginalCode(swd3::Swd3wEdition());
        Poke16(kBattleState, 1);
        Poke32(kAffectionPointer, kAffection);
        Poke32(kGhostKindPointer, kGhostKindField);
        window = sim::AddWindow(
            {game, 7, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7", true});
    }

    // The trainer, attached and refreshed once.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd3Trainer>(swd3::Swd3wEdition(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }

    // A list of the game's own nodes after a head (an item list head or a
    // skill list object); each node's code at +4 as 32 bits.
    void Chain(Address head, std::initializer_list<std::pair<Address, int>> nodes) {
        Address previous = head;
        for (const auto& [node, code] : nodes) {
            Poke32(previous, node);
            Poke32(node + 4, static_cast<std::uint32_t>(code));
            previous = node;
        }
        Poke32(previous, 0);
    }
    // Character k's skill list object.
    Address SkillObject(int character) {
        const Address object = kHeap + 0x8000 + 0x10 * static_cast<Address>(character);
        Poke32(kSkillLists + 4 * static_cast<Address>(character), object);
        return object;
    }
};

} // namespace kelvane::testing
