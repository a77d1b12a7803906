// Removal by row in the DOS trainers' lists (SWD1's inventory, SWD2's and
// SWD2W's item and spell lists): the act removes the item the row shows, or
// nothing. When the game changed the slot under the row between the reading
// and the act, nothing is written, the list is read again and the player is
// told; with nothing changed the row's item goes as before.

#include "DosBoxFixture.h"

#include "data/Builtin.h"
#include "trainers/RowIdentity.h"
#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"

#include <functional>
#include <optional>

namespace kelvane::testing {
namespace {

constexpr std::uint32_t kSwd1Inventory = 0x1E4EF; // 48 one-byte slots
constexpr int kSwd1Empty = 0x7B;
constexpr std::uint32_t kSwd2Records = 0xFCF6;
constexpr std::uint32_t kSwd2ItemList = 0xFF72;
constexpr std::uint32_t kSwd2StateWord = 0x1369A;
constexpr std::uint32_t kSwd2BattleShift = 0xD0;
constexpr std::uint32_t kSwd2wItemList = 0x15509;
constexpr std::uint32_t kSwd2wStateWord = 0x18485;
constexpr int kSwd2Slot = 4; // the fifth slot, the list's row 4

// A list whose slot the test watches: where the game keeps it and how its
// row reads for a code.
struct ListPlace {
    const char* name;
    const Swd2Edition* edition;      // none: SWD1
    std::function<void()> startGame; // DOSBox running the game; the slot not yet set
    std::function<void(ui::Form&)> showList;
    std::uint32_t slot; // its offset from the base, while no battle runs
    int width;          // in bytes
    int row;
    int shown;   // the code the row shows when the list is read
    int other;   // a code the game puts there instead
    int empty;   // an empty slot
    int control; // the list
    std::function<std::string(int code)> rowText;
    std::string removedText; // the row once its item is removed
};

class DosRowAimTest : public DosBoxFixture {
  protected:
    void Fresh() {
        swd1.reset();
        swd2.reset();
        owner.reset();
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartDosBox();
    }
    void PokeSlot(const ListPlace& place, std::uint32_t at, int code) {
        if (place.width == 1)
            PokeGame8(at, code);
        else
            PokeGame16(at, code);
    }
    int PeekSlot(const ListPlace& place, std::uint32_t at) {
        return place.width == 1 ? PeekGame8(at) : PeekGame16(at) & 0xFFFF;
    }
    TrainerWindow& Trainer() {
        if (swd1)
            return *swd1;
        return *swd2;
    }

    std::vector<ListPlace> Places() {
        const auto swd1Names = ParseCodeList(data::swd1::items());
        const auto swd2Items = ParseCodeList(Swd2Game().items);
        const auto swd2Spells = ParseCodeList(Swd2Game().spells);
        const auto swd2wItems = ParseCodeList(Swd2wGame().items);
        const auto named = [](const std::vector<CodeEntry>& table, int row) {
            return [table, row](int code) {
                for (const CodeEntry& entry : table)
                    if (entry.code == code)
                        return std::string(row < 9 ? "0" : "") + std::to_string(row + 1) + "＝" + entry.name;
                return std::string("?");
            };
        };
        const auto swd2Game = [this](std::uint32_t stateWord, int peace, std::uint32_t markAt,
                                     std::string mark) {
            return [this, stateWord, peace, markAt, mark] {
                PokeGameBytes(markAt, mark);
                PokeGame16(stateWord, peace);
            };
        };
        const std::string swd2Mark("\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13);
        const std::string swd2wMark("\xBB\xC8\xB6\xF4\xA1\x40");
        return {
            {"SWD1 inventory", nullptr,
             [this] {
                 for (std::uint32_t slot = 0; slot < 48; ++slot)
                     PokeGame8(kSwd1Inventory + slot, kSwd1Empty);
             },
             [](ui::Form& form) { sim::UserSelectTab(form, 1); }, kSwd1Inventory + 2, 1, 2, 30, 38,
             kSwd1Empty, swd1::kCurrentItems,
             [swd1Names](int code) { return swd1Names[static_cast<std::size_t>(code)].name; }, "没有物品"},
            {"SWD2 items", &Swd2Game(), swd2Game(kSwd2StateWord, 70, 0x119D2, swd2Mark),
             [](ui::Form& form) { sim::UserSelect(form, swd2::kKindList, swd2::kItemsKind); },
             kSwd2ItemList + 2 * kSwd2Slot, 2, kSwd2Slot, swd2Items[2].code, swd2Items[3].code, 0,
             swd2::kCurrentList, named(swd2Items, kSwd2Slot), "05＝没有"},
            {"SWD2 spells", &Swd2Game(), swd2Game(kSwd2StateWord, 70, 0x119D2, swd2Mark),
             [](ui::Form& form) { sim::UserSelect(form, swd2::kKindList, 1); },
             kSwd2Records + 0x9F + 0x6D + kSwd2Slot, 1, kSwd2Slot, swd2Spells[5].code, swd2Spells[6].code, 0,
             swd2::kCurrentList, named(swd2Spells, kSwd2Slot), "05＝没有"},
            {"SWD2W items", &Swd2wGame(), swd2Game(kSwd2wStateWord, 112, 0x3D2E6, swd2wMark),
             [](ui::Form& form) { sim::UserSelect(form, swd2::kKindList, swd2::kItemsKind); },
             kSwd2wItemList + 2 * kSwd2Slot, 2, kSwd2Slot, swd2wItems[2].code, swd2wItems[3].code, 0,
             swd2::kCurrentList, named(swd2wItems, kSwd2Slot), "05＝没有"},
        };
    }

    // The game running with the place's slot holding its shown code, the
    // trainer attached and its list read.
    ui::Form& ListShown(const ListPlace& place) {
        Fresh();
        place.startGame();
        PokeSlot(place, place.slot, place.shown);
        if (place.edition == nullptr)
            swd1 = std::make_unique<Swd1Trainer>(*owner, host);
        else
            swd2 = std::make_unique<Swd2Trainer>(*place.edition, *owner, host);
        sim::AdvanceClock(2000);
        ui::Form& form = Trainer().form();
        place.showList(form);
        EXPECT_EQ(form.Cell(place.control, place.row, 0), place.rowText(place.shown)) << place.name;
        return form;
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> swd1;
    std::unique_ptr<Swd2Trainer> swd2;
};

TEST_F(DosRowAimTest, RemovingARowRemovesTheItemItShowsOrNothing) {
    for (const ListPlace& place : Places()) {
        struct Change {
            const char* what;
            std::optional<int> gameSets; // nothing: the game leaves the slot alone
        };
        for (const Change& change : {Change{"unchanged", std::nullopt}, Change{"replaced", place.other},
                                     Change{"dropped", place.empty}}) {
            SCOPED_TRACE(std::string(place.name) + ", " + change.what);
            ui::Form& form = ListShown(place);
            if (change.gameSets)
                PokeSlot(place, place.slot, *change.gameSets);
            const std::size_t notices = sim::Notices().size();
            sim::UserSelectRows(form, place.control, {place.row});
            if (!change.gameSets) {
                EXPECT_EQ(PeekSlot(place, place.slot), place.empty);
                EXPECT_EQ(form.Cell(place.control, place.row, 0), place.removedText);
                EXPECT_EQ(sim::Notices().size(), notices);
                EXPECT_EQ(Trainer().journal().size(), 1u);
                continue;
            }
            EXPECT_EQ(PeekSlot(place, place.slot), *change.gameSets) << "the other item stays";
            EXPECT_EQ(form.Cell(place.control, place.row, 0), place.rowText(*change.gameSets))
                << "the list read again";
            EXPECT_EQ(sim::Notices().size(), notices + 1);
            if (sim::Notices().size() > notices) {
                EXPECT_EQ(sim::Notices().back().text, kListChanged);
            }
            EXPECT_TRUE(Trainer().journal().empty()) << "nothing written";
        }
    }
}

// A battle that began after the list was read moves SWD2's lists: the row
// read from the peace-time place names nothing the act could aim at where
// the game now keeps its items.
TEST_F(DosRowAimTest, ARowReadBeforeABattleBeganRemovesNothing) {
    const ListPlace place = Places()[1];
    ui::Form& form = ListShown(place);
    PokeSlot(place, place.slot + kSwd2BattleShift, place.shown); // the battle's copy of the list
    PokeGame16(kSwd2StateWord, 3);
    sim::UserSelectRows(form, place.control, {place.row});
    EXPECT_EQ(PeekSlot(place, place.slot), place.shown);
    EXPECT_EQ(PeekSlot(place, place.slot + kSwd2BattleShift), place.shown);
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_EQ(sim::Notices().back().text, kListChanged);
    EXPECT_EQ(form.Cell(place.control, place.row, 0), place.rowText(place.shown))
        << "read where the battle keeps it";
    sim::UserSelectRows(form, place.control, {place.row});
    EXPECT_EQ(PeekSlot(place, place.slot + kSwd2BattleShift), 0) << "aimed anew, the row's item goes";
    EXPECT_EQ(PeekSlot(place, place.slot), place.shown);
}

} // namespace
} // namespace kelvane::testing
