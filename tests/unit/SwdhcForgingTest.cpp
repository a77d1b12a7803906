#include "launcher/TableText.h"
#include "system/sim/SimSystem.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/Forging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using namespace swd5;

const SwdhcItemAddresses kAt{};
constexpr Address kHeap = 0x02000000;
constexpr Address kForged = kHeap + 0x2000;

class SwdhcForgingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("swdhc.exe");
        sim::MapRegion(game, 0x400000, 0x500000, sim::Protection::ReadWrite);
        sim::MapRegion(game, kHeap, 0x10000, sim::Protection::ReadWrite);
        session.Attach(sim::AddWindow({game, 7, "SwdHC", "SwdHC", true}));
        session.Verify(true);
    }
    void Poke32(Address address, std::int64_t value) {
        sim::Poke(game, address, Int32Bytes(static_cast<std::int32_t>(value)));
    }
    void PokeFloat(Address address, float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        sim::Poke(game, address, bytes);
    }
    Bytes ForgingBytes() const { return sim::Peek(game, kAt.forgingValues, 4 * kForgingValueCount); }

    std::uint32_t game = 0;
    GameSession session;
};

std::vector<std::string> Boxes(const std::string& text) {
    return std::vector<std::string>(kForgingValueCount, text);
}

// ---- the forging values ----

TEST(SwdhcForgingValues, EveryBoxMustHoldAWholeNumber) {
    const struct {
        const char* one;
        std::optional<std::int32_t> value;
    } cases[] = {{"255", 255},          {" -5 ", -5},         {"+7", 7},          {"", std::nullopt},
                 {"12abc", std::nullopt}, {"12.7", std::nullopt}, {"abc", std::nullopt},
                 {"2147483648", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one);
        std::vector<std::string> texts = Boxes("1");
        texts[20] = c.one;
        const std::optional<ForgingValues> values = ForgingValuesFromTexts(texts);
        ASSERT_EQ(values.has_value(), c.value.has_value());
        if (values)
            EXPECT_EQ((*values)[20], *c.value);
    }
}

// Written only in the forging mirror, and only when every box holds a
// number: an empty box would otherwise zero the forging.
TEST_F(SwdhcForgingTest, ValuesAreWrittenOnlyInTheMirrorAndWhole) {
    Bytes filled;
    for (int value = 0; value < kForgingValueCount; ++value)
        filled.insert(filled.end(), {0xFF, 0, 0, 0});
    std::vector<std::string> oneEmpty = Boxes("255");
    oneEmpty[3] = "";
    const struct {
        const char* what;
        std::int32_t mode;
        std::vector<std::string> texts;
        ForgingWrite result;
        Bytes after;
    } cases[] = {{"mirror open", 400, Boxes("255"), ForgingWrite::Written, filled},
                 {"battle", 7, Boxes("255"), ForgingWrite::NotInMirror, Bytes(84, 0x11)},
                 {"a box empty", 400, oneEmpty, ForgingWrite::NotNumbers, Bytes(84, 0x11)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Poke(game, kAt.forgingValues, Bytes(84, 0x11));
        Poke32(kAt.gameMode, c.mode);
        EXPECT_EQ(WriteForgingValues(session, kAt, c.texts), c.result);
        EXPECT_EQ(ForgingBytes(), c.after);
    }
}

TEST_F(SwdhcForgingTest, ValuesReadBackInBoxOrder) {
    for (int box = 0; box < kForgingValueCount; ++box)
        Poke32(kAt.forgingValues + 4 * static_cast<Address>(box), box - 1);
    const std::optional<ForgingValues> values = ReadForgingValues(session, kAt);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], -1);
    EXPECT_EQ((*values)[20], 19);
}

// ---- the forged items ----

TEST_F(SwdhcForgingTest, ForgedItemsAndTheirAttributesAreRead) {
    Poke32(kAt.forgedItems, kForged);
    Poke32(kAt.forgedItems + 4, kForged + 2 * kForgedRecordSize + 10); // a torn end counts whole records
    sim::Poke(game, kForged + kForgedRecordSize + kForgedName, {'S', 'w', 'o', 'r', 'd', 0});
    const Address record = kForged + kForgedRecordSize;
    for (int k = 0; k < kForgedAttributes; ++k)
        Poke32(AttributeCodeAt(record, k), kNoAttribute);
    Poke32(AttributeCodeAt(record, 0), 303);
    PokeFloat(AttributeValueAt(record, 0, false), 12.0f);
    PokeFloat(AttributeValueAt(record, 0, true), 30.0f);
    Poke32(AttributeCodeAt(record, 1), 5);
    PokeFloat(AttributeValueAt(record, 1, false), 4.0f);

    const std::vector<ForgedItem> items = ReadForgedItems(session, kAt);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].record, record);
    EXPECT_EQ(items[1].name, "Sword");
    const auto attributes = ReadForgedAttributes(session, record);
    EXPECT_EQ(attributes[0].code, 303);
    EXPECT_TRUE(TakesTwoValues(attributes[0].code));
    EXPECT_EQ(attributes[0].first, 12.0f);
    EXPECT_EQ(attributes[0].second, 30.0f);
    EXPECT_EQ(attributes[1].code, 5);
    EXPECT_FALSE(TakesTwoValues(attributes[1].code));
    EXPECT_EQ(attributes[2].code, kNoAttribute);

    Poke32(kAt.forgedItems + 4, kForged - kForgedRecordSize);
    EXPECT_TRUE(ReadForgedItems(session, kAt).empty());
}

TEST(SwdhcForgedName, CutToTwentyFourBytesOnACharacterBoundary) {
    const struct {
        std::string typed;
        std::string name;
    } cases[] = {{std::string(30, 'x'), std::string(24, 'x')},
                 {std::string(23, 'x') + "剑", std::string(23, 'x')},
                 {"  Sword  ", "Sword"}};
    for (const auto& c : cases)
        EXPECT_EQ(ForgedName(c.typed), c.name) << c.typed;
}

TEST_F(SwdhcForgingTest, NameIsWrittenWithTwoZerosAfterIt) {
    sim::Poke(game, kForged + kForgedName, Bytes(32, 'q'));
    ASSERT_TRUE(WriteForgedName(session, kForged, std::string(30, 'x')));
    Bytes expected(24, 'x');
    expected.insert(expected.end(), {0, 0, 'q'});
    EXPECT_EQ(sim::Peek(game, kForged + kForgedName, 27), expected);
}

// The value boxes take whole numbers: what follows the digits is dropped.
TEST(SwdhcForgedValue, TypedNumberIsTruncatedBeforeItBecomesAFloat) {
    const float value = AttributeValueFromText("12.7");
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x40, 0x41}));
    EXPECT_EQ(AttributeValueFromText("-3.9"), -3.0f);
}

} // namespace
} // namespace kelvane
