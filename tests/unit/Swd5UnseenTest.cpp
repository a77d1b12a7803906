// A release of SWD5 or SWDHC that no edition knows: its data found by their
// content without writing, decoys passed over, the game left byte for byte
// as it was until "允许修改", the first write then at the found place, and
// the agreed layout kept for the release's next start.

#include "Swd5UnseenFixture.h"
#include "input/VirtualKeys.h"
#include "trainers/LayoutStore.h"
#include "trainers/swd5/ForgingTab.h"
#include "trainers/swd5/ItemsTab.h"

namespace kelvane::testing {
namespace {

using namespace swd5;

const char* const kNothingTrusted = "这个版本没有见过，也没有找到可信的数据，没有写入任何东西";

std::string AskingStatus(int roles) {
    return "这个版本没有见过：找到了" + std::to_string(roles) + "项数据，请核对数值，无误后按\"允许修改\"";
}

int Field(const Edition& edition, std::uint32_t offset) {
    for (std::size_t field = 0; field < edition.fields.size(); ++field) {
        if (edition.fields[field].offset == offset)
            return kFirstField + static_cast<int>(field);
    }
    ADD_FAILURE() << "no field at " << offset;
    return 0;
}

const std::set<std::string> kShapedAndChecked = {kCharactersRole, kPartyRole, kInventoryRole, kFieldWalkRole,
                                                 kMinimapRole,    kMoneyRole, kGameModeRole,  kBattleRole};

class Swd5UnseenTest : public Swd5UnseenFixture {
  protected:
    // The game of the fixture with the truth at a random delta and the
    // decoys: the hero's name as a whole text in a dialogue buffer, and a
    // stale copy of the character records whose delta holds an inventory
    // that reaches two items and then breaks.
    void StartWithDecoys() {
        StartUnseen(edition.windowClass, edition.learnedGame == "SWD5" ? "swd5.exe" : "swdhc.exe");
        PlantTruth(RandomDelta());
        const Address buffer = kUnseenImage + 0x30000;
        PokeText(buffer + 1, Big5(edition.heroName));
        PokeText(buffer + 2 + static_cast<Address>(Big5(edition.heroName).size()), Big5("快走吧"));
        const std::int64_t staleDelta = delta > 0 ? delta - 0x2000 : delta + 0x2000;
        const Address stale = static_cast<Address>(std::int64_t{reference.nameTableBase} + staleDelta);
        sim::Poke(game, stale, Peek(Moved(reference.nameTableBase), edition.recordStride * 2));
        PlantInventory(static_cast<Address>(std::int64_t{reference.inventoryVector} + staleDelta), 3, 2);
        staleAt = stale;
    }
    // Every planted role once more at another delta, pointers and all.
    void CopyEverythingElsewhere() {
        const std::int64_t otherDelta = delta > 0 ? delta - 0x40000 : delta + 0x40000;
        const Address from = Moved(reference.inventoryVector);
        const std::uint32_t span = reference.minimapBlock + 0x40 - reference.inventoryVector;
        sim::Poke(game, static_cast<Address>(std::int64_t{from} - delta + otherDelta), Peek(from, span));
    }
    std::string LayoutFile(std::int64_t at, const char* roles) const {
        return "Kelvane layouts|SWD5|1\r\n" + std::to_string(kUnseenImageSize) + "|" +
               std::to_string(kUnseenTimeStamp) + "|" + kUnseenVersion + "|" + std::to_string(at) + "|" +
               roles + "|\r\n";
    }
    ModuleImage Image() const { return {kUnseenImage, kUnseenImageSize}; }
    std::unique_ptr<GameSession> FoundSession() {
        auto session = std::make_unique<GameSession>();
        session->Attach(window);
        return session;
    }
    Address staleAt = 0;
};

// For either edition: what the search finds equals the planted truth, and
// what has nothing to be checked by is never used.
class Swd5UnseenEditionTest : public Swd5UnseenTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        Swd5UnseenTest::SetUp();
        if (GetParam())
            edition = SwdhcEdition();
    }
};

INSTANTIATE_TEST_SUITE_P(BothEditions, Swd5UnseenEditionTest, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "Swdhc" : "Swd5"); });

TEST_P(Swd5UnseenEditionTest, TheSearchFindsThePlantedRolesAndPassesTheDecoysOver) {
    StartWithDecoys();
    SCOPED_TRACE("delta " + std::to_string(delta));
    const std::unique_ptr<GameSession> session = FoundSession();
    const sim::MemorySnapshot before = sim::MemoryImage(game);

    const LayoutSearch search = SearchLayout(*session, edition, Image());

    EXPECT_EQ(sim::MemoryImage(game), before);
    ASSERT_EQ(search.choice, LayoutChoice::Chosen);
    EXPECT_EQ(search.chosen->delta, delta);
    EXPECT_EQ(Names(*search.chosen, RoleState::Confirmed), kShapedAndChecked);
    EXPECT_EQ(Names(*search.chosen, RoleState::CheckFailed), std::set<std::string>{});
    // The stale records were weighed and lost: they confirm nothing beside
    // themselves, their inventory breaking after two items.
    ASSERT_EQ(search.candidates.size(), 2u);
    const LayoutCandidate& stale =
        search.candidates[0].delta == delta ? search.candidates[1] : search.candidates[0];
    EXPECT_EQ(stale.delta, std::int64_t{staleAt} - reference.nameTableBase);
    EXPECT_FALSE(stale.Confirms(kInventoryRole));
    EXPECT_EQ(stale.Confirmed(), 1);

    const AddressSet moved = MovedAddresses(edition, *search.chosen);
    EXPECT_EQ(moved.nameTableBase, Moved(reference.nameTableBase));
    EXPECT_EQ(moved.inventoryVector, Moved(reference.inventoryVector));
    EXPECT_EQ(moved.money, Moved(reference.money));
    EXPECT_EQ(moved.spoilsArea, 0u);
    EXPECT_EQ(moved.encounterByte, 0u);
    EXPECT_EQ(moved.oneHitPatchByte, 0u);
    EXPECT_EQ(moved.freeSaveCodeByte1, 0u);
}

// A second copy of everything at another delta is as trustworthy as the
// first: neither is taken.
TEST_F(Swd5UnseenTest, TwoPlacesThatHoldEquallyAreBothLeft) {
    StartUnseen();
    PlantTruth(RandomDelta());
    CopyEverythingElsewhere();
    const std::unique_ptr<GameSession> session = FoundSession();

    const LayoutSearch search = SearchLayout(*session, edition, Image());

    EXPECT_EQ(search.choice, LayoutChoice::TwoPlaces);
    EXPECT_FALSE(search.chosen);
    EXPECT_EQ(search.candidates.size(), 2u);
}

// Bytes of no game hold no role; a name in them is a name and no more.
TEST_F(Swd5UnseenTest, RandomMemoryConfirmsNothing) {
    StartUnseen();
    std::mt19937 bytes(std::random_device{}());
    Bytes noise(0x40000);
    for (std::uint8_t& byte : noise)
        byte = static_cast<std::uint8_t>(bytes());
    sim::Poke(game, 0x600000, noise);
    PokeText(0x620001, Big5("陆承轩"));
    Poke(0x620000, {0});
    const std::unique_ptr<GameSession> session = FoundSession();

    const LayoutSearch search = SearchLayout(*session, edition, Image());

    EXPECT_EQ(search.choice, LayoutChoice::NoCandidate);
    EXPECT_TRUE(search.candidates.empty());
}

// The name's place across the search's pieces does not hide it.
TEST_F(Swd5UnseenTest, AWholeTextIsFoundAcrossThePiecesTheImageIsReadIn) {
    StartUnseen();
    const std::string name = Big5("陆承轩");
    const std::vector<Address> places = {kUnseenImage + 0x40000 - 3, kUnseenImage + 0x80000 - 1,
                                         kUnseenImage + 0x80000 + 0x10, kUnseenImage + kUnseenImageSize - 8};
    for (Address place : places)
        PokeText(place, name);
    PokeText(kUnseenImage + 0x90000, name + "x"); // not a whole text
    const std::unique_ptr<GameSession> session = FoundSession();

    EXPECT_EQ(FindWholeTexts(*session, Image(), Bytes(name.begin(), name.end())), places);
}

// Everything the player can do before "允许修改" leaves the game byte for
// byte as it was, shown values and all; after it the typed value lands at
// the found place, and code patches stay out of reach.
TEST_F(Swd5UnseenTest, NothingIsWrittenUntilThePlayerAgreesAndThenAtTheFoundPlace) {
    StartWithDecoys();
    SCOPED_TRACE("delta " + std::to_string(delta));
    Poke(addresses.freeSaveCodeByte1, {0x04});
    Poke(addresses.oneHitPatchByte, {0x50});
    const sim::MemorySnapshot before = sim::MemoryImage(game);
    OpenAttached();

    EXPECT_EQ(form().Text(kStatusLabel), AskingStatus(static_cast<int>(kShapedAndChecked.size())));
    EXPECT_TRUE(form().Enabled(kAgree));
    EXPECT_EQ(form().Text(Field(edition, 0x20)), "12");
    EXPECT_EQ(form().Text(kMoney), "1234");
    for (int patch : {kOneHit, kNoEncounters, kFreeSave, kMoneyKept, kBothSidesOneHit, kLevelling})
        EXPECT_FALSE(form().Enabled(CheatControl(patch))) << patch;
    EXPECT_FALSE(form().Enabled(kTakeSpoils));
    EXPECT_TRUE(form().Enabled(CheatControl(kLockLife)));

    sim::UserType(form(), kMoney, "999");
    sim::UserType(form(), Field(edition, 0x24), "450");
    sim::UserClick(form(), kAddTen);
    sim::UserClick(form(), kReadParty);
    sim::UserClick(form(), CheatControl(kLockLife));
    sim::UserClick(form(), CheatControl(kCounterAway));
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    sim::SetKeyDown(vk::F(1), true);
    sim::AdvanceClock(30);
    sim::SetKeyDown(vk::F(1), false);
    sim::AdvanceClock(3000);
    EXPECT_EQ(sim::MemoryImage(game), before) << sim::MemoryImage(game).FirstDifference(before);

    sim::UserClick(form(), kAgree);
    EXPECT_FALSE(form().Enabled(kAgree));
    sim::UserType(form(), kMoney, "777");
    EXPECT_EQ(Peek32(Moved(reference.money)), 777);
    EXPECT_EQ(Peek32(reference.money), 0);
    sim::AdvanceClock(1000); // "不遇敌1", on since before, now writes
    EXPECT_EQ(Peek32(kFieldWalk + edition.encounterCounter), 0);
    EXPECT_EQ(PeekByte(addresses.oneHitPatchByte), 0x50);
    EXPECT_EQ(PeekByte(addresses.freeSaveCodeByte1), 0x04);
    EXPECT_EQ(Peek32(staleAt + 0x20), 12); // the stale copy is left alone
}

// The agreed layout is kept for the release: a second start opens it
// writable with a few reads of its roles and no search; a role that no
// longer checks drops it, and the game is searched and asked for again.
TEST_F(Swd5UnseenTest, AnAgreedLayoutOpensTheNextStartAndIsDroppedWhenARoleNoLongerChecks) {
    StartWithDecoys();
    SCOPED_TRACE("delta " + std::to_string(delta));
    OpenAttached();
    sim::UserClick(form(), kAgree);
    const std::optional<std::string> file = sim::FileOnDisk(sim::ProfileFileName("layouts-swd5.txt"));
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("|" + std::to_string(kUnseenTimeStamp) + "|v1.05|" + std::to_string(delta) + "|"),
              std::string::npos)
        << *file;
    trainer.reset();

    const std::size_t readBefore = sim::BytesReadCount();
    OpenAttached();
    EXPECT_LT(sim::BytesReadCount() - readBefore, kUnseenImageSize / 16);
    EXPECT_EQ(form().Text(kStatusLabel), "这个版本以前核对过：8项数据可以修改，改游戏代码的功能关闭");
    EXPECT_FALSE(form().Enabled(kAgree));
    sim::UserType(form(), kMoney, "555");
    EXPECT_EQ(Peek32(Moved(reference.money)), 555);
    trainer.reset();

    Poke32(Moved(reference.partyTable) + 4, 99);
    const std::size_t searchedBefore = sim::BytesReadCount();
    OpenAttached();
    EXPECT_GE(sim::BytesReadCount() - searchedBefore, kUnseenImageSize);
    EXPECT_EQ(form().Text(kStatusLabel), AskingStatus(7));
    EXPECT_TRUE(form().Enabled(kAgree));
    EXPECT_FALSE(form().Enabled(kReadParty));
    EXPECT_EQ(sim::FileOnDisk(sim::ProfileFileName("layouts-swd5.txt")), "Kelvane layouts|SWD5|1\r\n");
}

// Where two places hold equally nothing is chosen. A layout of the same
// release from a file names one: it is taken only where every role it names
// checks, asked for like a found one, and shared again once agreed.
TEST_F(Swd5UnseenTest, AnImportedLayoutNamesOneOfTwoEqualPlacesAndIsAskedFor) {
    StartUnseen();
    PlantTruth(RandomDelta());
    SCOPED_TRACE("delta " + std::to_string(delta));
    CopyEverythingElsewhere();
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), kNothingTrusted);
    ASSERT_TRUE(form().Enabled(kImportLayout));
    EXPECT_FALSE(form().Enabled(kExportLayout));

    sim::PutFile("错的版本.txt", LayoutFile(delta + 4, "characters money"));
    sim::AnswerFileDialog("错的版本.txt");
    sim::UserClick(form(), kImportLayout);
    EXPECT_EQ(sim::Notices().back().text, "文件里的版本和游戏对不上，没有采用");
    EXPECT_EQ(form().Text(kStatusLabel), kNothingTrusted);

    const std::string file = LayoutFile(delta, "characters party inventory money");
    sim::PutFile("版本.txt", file);
    sim::AnswerFileDialog("版本.txt");
    sim::UserClick(form(), kImportLayout);
    EXPECT_EQ(form().Text(kStatusLabel), AskingStatus(4));
    EXPECT_FALSE(form().Enabled(SliderControl(kOpacity)));
    const sim::MemorySnapshot before = sim::MemoryImage(game);
    sim::UserType(form(), kMoney, "42");
    sim::AdvanceClock(1000);
    EXPECT_EQ(sim::MemoryImage(game), before);

    sim::UserClick(form(), kAgree);
    sim::UserType(form(), kMoney, "43");
    EXPECT_EQ(Peek32(Moved(reference.money)), 43);
    sim::AnswerFileDialog("导出的版本.txt");
    sim::UserClick(form(), kExportLayout);
    EXPECT_EQ(sim::FileOnDisk("导出的版本.txt"), file);
}

// Nothing of the hero anywhere: nothing is written, the status says so, and
// the diagnostics name the game and the outcome without its memory.
TEST_F(Swd5UnseenTest, NothingTrustworthyIsSaidAndTheDiagnosticsAreExported) {
    StartUnseen();
    Poke32(0x6EA620, 0x11223344);
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), kNothingTrusted);
    EXPECT_FALSE(form().Enabled(kAgree));
    ASSERT_TRUE(form().Enabled(kExportDiagnostics));

    sim::AnswerFileDialog("诊断.txt");
    sim::UserClick(form(), kExportDiagnostics);
    ASSERT_EQ(sim::FileDialogs().size(), 1u);
    EXPECT_TRUE(sim::FileDialogs()[0].save);
    const std::optional<std::string> text = sim::FileOnDisk("诊断.txt");
    ASSERT_TRUE(text);
    const std::string gbk = sys::GbkFromUtf8(*text).value_or("");
    for (const std::string& fact :
         {std::string("Kelvane "), std::string("修改器: 轩辕剑伍"),
          std::string("窗口类: \"Swd5\" (53 77 64 35)"), std::string("程序: swd5.exe"),
          std::string("基址 0x400000 映像大小 0x400000"), std::string("时间戳: 0x5F3A2B1C"),
          std::string("版本文字: v1.05"), std::string("结果: 没有找到")})
        EXPECT_NE(gbk.find(fact), std::string::npos) << fact << "\n" << gbk;
    EXPECT_EQ(gbk.find("44 33 22 11"), std::string::npos);
    EXPECT_EQ(gbk.find("C:\\"), std::string::npos);
}

// SWDHC's tabs that still work at the known release's addresses are out of
// reach on a found layout.
TEST_F(Swd5UnseenTest, SwdhcTabsBoundToTheKnownAddressesAreOutOfReach) {
    edition = SwdhcEdition();
    StartWithDecoys();
    OpenAttached();
    EXPECT_EQ(form().Text(kStatusLabel), AskingStatus(static_cast<int>(kShapedAndChecked.size())));
    const std::vector<int> outOfReach = {kPotButton,
                                         kMagicButton,
                                         kReadForging,
                                         kWriteForging,
                                         kForgingLock,
                                         kReadForged,
                                         CheatControl(kPartyActsAtOnce),
                                         CheatControl(kEnemiesWait),
                                         CheatControl(kOneHit)};
    for (int control : outOfReach)
        EXPECT_FALSE(form().Enabled(control)) << control;
    EXPECT_TRUE(form().Enabled(kReadInventory));
    EXPECT_EQ(form().Text(Field(edition, 0x20)), "12");
}

struct LayoutLine {
    const char* label;
    const char* text;
    bool read;
};

const LayoutLine kLayoutLines[] = {
    {"Plain", "Kelvane layouts|SWD5|1\r\n4194304|1|v1.05|-4096|characters party|\r\n", true},
    {"BomLfBlankLines", "\xEF\xBB\xBFKelvane layouts|SWD5|1\n\n4194304|1||8|characters|\n", true},
    {"NoLayouts", "Kelvane layouts|SWD5|1\r\n", true},
    {"OtherGame", "Kelvane layouts|SWDHC|1\r\n", false},
    {"OtherVersion", "Kelvane layouts|SWD5|2\r\n", false},
    {"FieldMissing", "Kelvane layouts|SWD5|1\r\n4194304|1|v1.05|characters|\r\n", false},
    {"NoClosingBar", "Kelvane layouts|SWD5|1\r\n4194304|1|v1.05|8|characters\r\n", false},
    {"SizeNotANumber", "Kelvane layouts|SWD5|1\r\n4x|1|v1.05|8|characters|\r\n", false},
    {"DeltaTooFar", "Kelvane layouts|SWD5|1\r\n1|1|v|99999999999|characters|\r\n", false},
    {"NoRoles", "Kelvane layouts|SWD5|1\r\n1|1|v|8||\r\n", false},
    {"RoleTwice", "Kelvane layouts|SWD5|1\r\n1|1|v|8|party party|\r\n", false},
    {"RoleNotAName", "Kelvane layouts|SWD5|1\r\n1|1|v|8|Party|\r\n", false},
    {"ReleaseTwice", "Kelvane layouts|SWD5|1\r\n1|1|v|8|party|\r\n1|1|v|4|party|\r\n", false},
};

class LayoutFileTest : public ::testing::TestWithParam<LayoutLine> {};

INSTANTIATE_TEST_SUITE_P(Lines, LayoutFileTest, ::testing::ValuesIn(kLayoutLines),
                         [](const auto& test) { return std::string(test.param.label); });

// A file is read whole or refused whole; what is read writes back the same.
TEST_P(LayoutFileTest, AFileIsReadWholeOrRefused) {
    const std::optional<std::vector<KeptLayout>> layouts = ParseLayouts(GetParam().text, "SWD5");
    ASSERT_EQ(layouts.has_value(), GetParam().read);
    if (layouts) {
        EXPECT_EQ(ParseLayouts(LayoutsText(*layouts, "SWD5"), "SWD5"), layouts);
    }
}

} // namespace
} // namespace kelvane::testing
