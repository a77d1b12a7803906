// Choosing another character in the trainers whose boxes show one
// character's record: the boxes show the chosen one's values at once, and a
// value typed before the next refresh lands in the character the boxes
// show, never in the one shown before.

#include "DosBoxFixture.h"
#include "Swd4Fixture.h"

#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"

#include <functional>

namespace kelvane::testing {
namespace {

// One trainer with its simulated game, as the table drives it: one field of
// the character record, by character.
class ChoiceGame {
  public:
    virtual ~ChoiceGame() = default;
    // A fresh system with the game running; the trainer not yet open.
    virtual void StartGame() = 0;
    virtual ui::Form& OpenTrainer() = 0;
    virtual void PokeField(int character, int value) = 0;
    virtual int PeekField(int character) = 0;
    int characterList = 0;
    int fieldBox = 0;
};

struct Swd1Choice final : DosBoxFixture, ChoiceGame {
    static constexpr std::uint32_t kLevelAt = 0x1E54F; // the first word of the first record
    Swd1Choice() {
        characterList = swd1::kCharacterList;
        fieldBox = swd1::kFirstField + swd1::kLevelWord;
    }
    void TestBody() override {}
    void StartGame() override {
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartDosBox();
    }
    ui::Form& OpenTrainer() override {
        trainer = std::make_unique<Swd1Trainer>(*owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    void PokeField(int character, int value) override { PokeGame16(At(character), value); }
    int PeekField(int character) override { return PeekGame16(At(character)); }
    static std::uint32_t At(int character) {
        return kLevelAt + 0x20u * static_cast<std::uint32_t>(character);
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> trainer;
};

struct Swd2Choice final : DosBoxFixture, ChoiceGame {
    static constexpr std::uint32_t kLevelAt = 0xFCF6 + swd2::kLevelField;
    Swd2Choice() {
        characterList = swd2::kCharacterList;
        fieldBox = swd2::kFirstField + swd2::kLevelField;
    }
    void TestBody() override {}
    void StartGame() override {
        SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
        StartDosBox();
        PokeGameBytes(0x119D2, std::string("\xB0\x67\xC2\xDC\xB5\x55\xAE\xB1\xA1\x40\xA1\x40\0", 13));
        PokeGame16(0x1369A, 70); // out of battle
    }
    ui::Form& OpenTrainer() override {
        trainer = std::make_unique<Swd2Trainer>(Swd2Game(), *owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    void PokeField(int character, int value) override { PokeGame16(At(character), value); }
    int PeekField(int character) override { return PeekGame16(At(character)); }
    static std::uint32_t At(int character) {
        return kLevelAt + 0x9Fu * static_cast<std::uint32_t>(character);
    }

    TestHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd2Trainer> trainer;
};

// The same attributes tab serves SWD4 and its side story; the side story's
// records lie elsewhere and are laid out otherwise.
struct Swd4Choice final : Swd4Fixture, ChoiceGame {
    explicit Swd4Choice(bool sideStory) : sideStory_(sideStory) { characterList = swd4::kCharacterList; }
    void TestBody() override {}
    void StartGame() override {
        SetUp();
        if (sideStory_)
            StartSwd4wGame();
        else
            Swd4Fixture::StartGame();
        fieldBox = FieldBox();
    }
    ui::Form& OpenTrainer() override { return OpenAttached(); }
    void PokeField(int character, int value) override { Poke16(Record(character, Offset()), value); }
    int PeekField(int character) override { return Peek16(Record(character, Offset())); }

  private:
    // A 16-bit field of each edition: 0x4C in SWD4, 0x90 in the side story.
    std::uint32_t Offset() const { return sideStory_ ? 0x90 : 0x4C; }
    int FieldBox() const {
        const auto& fields = edition.fields;
        for (std::size_t field = 0; field < fields.size(); ++field)
            if (fields[field].offset == Offset())
                return swd4::kFirstField + static_cast<int>(field);
        ADD_FAILURE() << "no field at " << Offset();
        return 0;
    }
    Address Record(int character, std::uint32_t offset) const {
        const Address hero = sideStory_ ? At(kSwd4wHeroName) : At(kSwd4HeroName);
        const std::uint32_t stride = sideStory_ ? 0x5FC : kSwd4Stride;
        return hero + stride * static_cast<std::uint32_t>(character) + offset;
    }

    bool sideStory_;
};

struct ChoiceCase {
    const char* name;
    std::function<std::unique_ptr<ChoiceGame>()> make;
};

class CharacterChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CharacterChoiceTest, TheChosenCharacterShowsAtOnceAndWhatIsTypedLandsInIt) {
    const std::unique_ptr<ChoiceGame> g = GetParam().make();
    g->StartGame();
    g->PokeField(0, 11);
    g->PokeField(1, 22);
    ui::Form& form = g->OpenTrainer();
    ASSERT_EQ(form.Text(g->fieldBox), "11");

    sim::UserSelect(form, g->characterList, 1);
    EXPECT_EQ(form.Text(g->fieldBox), "22") << "shown on choosing, before the next refresh";
    sim::UserType(form, g->fieldBox, "33");
    EXPECT_EQ(g->PeekField(1), 33) << "the character the boxes show";
    EXPECT_EQ(g->PeekField(0), 11) << "the character shown before";
}

INSTANTIATE_TEST_SUITE_P(
    EveryTrainerWithACharacterChoice, CharacterChoiceTest,
    ::testing::Values(ChoiceCase{"SWD1", [] { return std::make_unique<Swd1Choice>(); }},
                      ChoiceCase{"SWD2", [] { return std::make_unique<Swd2Choice>(); }},
                      ChoiceCase{"SWD4", [] { return std::make_unique<Swd4Choice>(false); }},
                      ChoiceCase{"SWD4W", [] { return std::make_unique<Swd4Choice>(true); }}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvane::testing
