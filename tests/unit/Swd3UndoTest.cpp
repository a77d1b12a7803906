// "撤销" in the SWD3-engine trainer: each kind of act taken back leaves the
// game's bytes as they were before it; after the game changed a byte the
// act wrote, taking back writes nothing.

#include "Swd3Fixture.h"

#include <functional>

namespace kelvane::testing {
namespace {

using namespace swd3;

constexpr Address kSkillObject = kGameHeap + 0x8000;

int FieldControl(const char* label) {
    const auto& fields = Swd3Edition().fields;
    for (std::size_t field = 0; field < fields.size(); ++field)
        if (std::string(fields[field].label) == label)
            return kFirstField + static_cast<int>(field);
    ADD_FAILURE() << "no field " << label;
    return 0;
}

class Swd3UndoTest : public Swd3Fixture {
  protected:
    // Two owned items and three skills of character 0, the trainer attached.
    void Attached() {
        trainer.reset();
        owner.reset();
        Swd3Fixture::SetUp();
        game = 0;
        StartGame();
        Poke32(kRecordA, 100);
        GameNode(kGameHeap, kGameHeap + 0x100, 5, 1, 0, "甲");
        GameNode(kGameHeap + 0x100, 0, 6, 1, 0, "乙");
        Poke32(kOwnedItemList, kGameHeap);
        Poke32(kSkillLists, kSkillObject);
        Poke32(kSkillObject, kGameHeap + 0x1000);
        GameNode(kGameHeap + 0x1000, kGameHeap + 0x1100, 1600);
        GameNode(kGameHeap + 0x1100, kGameHeap + 0x1200, 1601);
        GameNode(kGameHeap + 0x1200, 0, 1700);
        OpenAttached();
    }
    void Undo() { sim::UserClick(form(), TrainerWindow::kUndoButton); }
};

struct UndoCase {
    const char* name;
    std::function<void()> prepare; // from an attached trainer to the moment before the act
    std::function<void()> act;
};

TEST_F(Swd3UndoTest, EveryKindOfActIsTakenBackWholeOrRefusedWhole) {
    const std::vector<UndoCase> cases{
        {"edit", [] {}, [&] { sim::UserType(form(), FieldControl("经验"), "999"); }},
        {"add ten", [] {}, [&] { sim::UserClick(form(), kAddAmount); }},
        {"add an item",
         [&] {
             sim::UserSelectTab(form(), 1);
             sim::UserClick(form(), kFirstModeButton + static_cast<int>(GridMode::AddItems) - 1);
             sim::UserType(form(), kQuantityBox, "7");
         },
         [&] { sim::UserSelectRows(form(), kItemPickList, {0}); }},
        {"add a skill", [&] { sim::UserSelectTab(form(), 2); },
         [&] { sim::UserSelectRows(form(), kSkillPickList, {0}); }},
        {"delete two skills", [&] { sim::UserSelectTab(form(), 2); },
         [&] {
             sim::UserSelectRows(form(), kCharacterSkills, {0, 2});
         }},
        {"set all", [&] { sim::UserSelectTab(form(), 1); }, [&] { sim::UserClick(form(), kSetAll); }},
        {"patch on", [] {}, [&] { sim::UserClick(form(), CheatControl(kCheatMoney)); }},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Attached();
        c.prepare();
        const auto before = sim::MemoryImage(game);
        const std::size_t entries = trainer->journal().size();
        c.act();
        ASSERT_NE(sim::MemoryImage(game), before);
        ASSERT_EQ(trainer->journal().size(), entries + 1);
        Undo();
        EXPECT_EQ(sim::MemoryImage(game), before);
        EXPECT_EQ(trainer->journal().size(), entries);

        Attached();
        c.prepare();
        c.act();
        const JournalWrite& written = trainer->journal().front().writes.front();
        sim::Poke(game, written.address, {static_cast<std::uint8_t>(written.after[0] ^ 0x5A)});
        const auto changed = sim::MemoryImage(game);
        const std::size_t notices = NoticeCount();
        Undo();
        EXPECT_EQ(sim::MemoryImage(game), changed);
        EXPECT_EQ(NoticeCount(), notices + 1);
        EXPECT_EQ(trainer->journal().size(), entries) << "the refused entry is dropped";
    }
}

} // namespace
} // namespace kelvane::testing
