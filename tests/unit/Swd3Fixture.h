#pragma once

// A simulated SWD3-engine game and the trainer attached to it; Swd3Fixture
// runs SWD3, the supported release with its slot area in place.

#include "TestHost.h"
#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "text/ChineseText.h"
#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Trainer.h"
#include "trainers/swd3/Swd3Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvane::testing {

inline constexpr Address kReleaseText = 0x4A7370;
inline constexpr Address kRecordA = 0x4AB790;
inline constexpr Address kRecordB = 0x4ACF50;
inline constexpr Address kMoney = 0x4ACBD0;
inline constexpr Address kEquipment = 0x4C8AD0;
inline constexpr Address kWeaponList = 0x4ACBA8;
inline constexpr Address kMagicItemList = 0x4B8A00;
inline constexpr Address kOwnedItemList = 0x4A9940;
inline constexpr Address kCategoryList = 0x4FD150;
inline constexpr Address kSkillLists = 0x4A9490;
inline constexpr Address kBattleState = 0x4FB50C;
inline constexpr Address kSkillSlotBase = 0x1003C000;
inline constexpr Address kItemSlotBase = 0x10041330;
// Where the game keeps its own nodes in these tests.
inline constexpr Address kGameHeap = 0x02000000;

// What the tests of both games share: the simulated system, the game's
// memory seen through pokes and peeks, and the trainer's window.
class Swd3EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ResetHotkeyTable();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    ui::Form& form() { return trainer->form(); }

    void Poke32(Address address, std::uint32_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    void Poke16(Address address, int value) { sim::Poke(game, address, Int16Bytes(value)); }
    void Poke8(Address address, int value) { sim::Poke(game, address, {static_cast<std::uint8_t>(value)}); }
    void PokeText(Address address, const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.push_back(0);
        sim::Poke(game, address, bytes);
    }
    std::int32_t Peek32(Address address) {
        const Bytes b = sim::Peek(game, address, 4);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    int Peek16(Address address) {
        const Bytes b = sim::Peek(game, address, 2);
        return static_cast<std::int16_t>(b[0] | b[1] << 8);
    }
    int Peek8(Address address) { return sim::Peek(game, address, 1)[0]; }

    // A node of the game's own: next, code, the two counters (+0x08, +0x0A;
    // +0x06 for weapons and magic items as `first`), a GBK name stored as BIG5.
    void GameNode(Address node, std::uint32_t next, int code, int first = 0, int second = 0,
                  const std::string& name = "", int trained = 0) {
        Poke32(node, next);
        Poke16(node + 4, code);
        Poke16(node + 6, trained);
        Poke16(node + 8, first);
        Poke16(node + 0xA, second);
        PokeText(node + 0xC, ConvertChineseText(name, ChineseConversion::GbkToBig5));
    }

    // The game's code as an unpatched game holds it at every patch site the
    // data knows the bytes of.
    void PokeOriginalCode(const swd3::Edition& edition) {
        for (const swd3::CheatSpec& cheat : edition.cheats) {
            for (const PatchSite& site : cheat.patch) {
                if (!site.restore.empty())
                    sim::Poke(game, site.address, site.restore);
            }
        }
    }

    std::size_t SoundCount() const { return sim::SoundsPlayed().size(); }
    std::size_t NoticeCount() const { return sim::Notices().size(); }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd3Trainer> trainer;
    std::uint32_t game = 0;
    WindowHandle window = 0;
};

class Swd3Fixture : public Swd3EngineFixture {
  protected:
    // The game's process and window; the release text and slot area as the
    // supported release has them unless told otherwise.
    void StartGame(const std::string& release = "v1.02DVD", bool slotArea = true) {
        game = sim::StartProcess("swd3.exe");
        sim::MapRegion(game, 0x400000, 0x200000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kGameHeap, 0x20000, sim::Protection::ReadWrite);
        if (slotArea)
            sim::MapRegion(game, 0x10030000, 0x20000, sim::Protection::ReadWrite);
        PokeText(kReleaseText, release);
        PokeOriginalCode(swd3::Swd3Edition());
        window = sim::AddWindow({game, 7, "SoftstarSwd3", "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD", true});
    }

    // The trainer, attached and refreshed once.
    ui::Form& OpenAttached() {
        if (game == 0)
            StartGame();
        trainer = std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
};

} // namespace kelvane::testing
