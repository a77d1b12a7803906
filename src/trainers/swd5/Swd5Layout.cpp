/*
 * Decides whether one delta, added to the edition's first-release addresses, lands on this game's
 * data, and searches the game image for such deltas. SearchLayout takes each whole-text place of
 * the hero's BIG5 name as a candidate anchor and keeps only those whose character records hold.
 * CheckLayout walks the roles in a fixed order, checking each against an AddressSet that gathers
 * only the entries of roles already confirmed, so a later check sees earlier confirmed places.
 * MovedAddresses rebuilds that set from a candidate's confirmed roles.
 */
#include "trainers/swd5/Swd5Layout.h"

#include "launcher/TableText.h"
#include "text/ChineseText.h"

#include <algorithm>
#include <limits>

namespace kelvane::swd5 {

namespace {

// Bounds a value read must keep to count as the game's; generous, since
// they only tell the game's records from other bytes and are never written.
constexpr std::int32_t kHighestLevel = 999;
constexpr std::int32_t kHighestLife = 9999999;
constexpr std::int32_t kHighestGameMode = 0xFFFF;
// Caps the pointer list at 1024 entries, so an inventory read is at most 4096 bytes.
constexpr std::uint32_t kMostItems = 1024;
// Each item read covers the header and this name field: 0x10 + 64 = 80 bytes.
constexpr std::uint32_t kItemNameRoom = 64;
constexpr std::int32_t kLargestMinimapSide = 16384;
// Where an item object keeps its count, code and name.
constexpr std::uint32_t kItemCount = 0x04;
constexpr std::uint32_t kItemCode = 0x0C;
constexpr std::uint32_t kItemName = 0x10;
// Where a character record keeps what is checked, in both games.
constexpr std::uint32_t kLevel = 0x20;
constexpr std::uint32_t kLife = 0x24;
constexpr std::uint32_t kLifeMaximum = 0x28;
constexpr std::uint32_t kFirstHalfPair = 0x2C; // spirit, stamina and skill points, each value then maximum
// Three pairs of 16-bit halves, 4 bytes each: values at 0x2C, 0x30 and 0x34, each maximum 2 bytes
// after its value.
constexpr int kHalfPairs = 3;
// A party slot is a character code word followed by the slot's number word.
constexpr std::uint32_t kPartySlotBytes = 8;

// Declared ahead so that Check can name a const member function of Checks.
class Checks;
using Check = std::string (Checks::*)(const AddressSet& moved) const;

// Entries are AddressSet members moved together by the delta; the first one decides whether the
// edition has the role at all.
struct RoleSpec {
    const char* role;
    std::vector<Address AddressSet::*> entries;
    // A role with a shape of its own. A single number is checked by its
    // range only, which almost any bytes pass: it is used only where a
    // role beside the characters confirmed the same delta.
    bool shaped = true;
    Check check = nullptr;    // none: the role is never used
    const char* notUsed = ""; // why, where it is never used
};

// A short read counts as unreadable, so callers never see a partial buffer.
std::optional<Bytes> Read(const GameSession& game, Address address, std::uint32_t length) {
    Bytes bytes = game.ProbeBytes(address, length);
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}

// Reads one 4-byte word; nullopt when those bytes cannot be read.
std::optional<std::int32_t> Word(const GameSession& game, Address address) {
    const std::optional<Bytes> bytes = Read(game, address, 4);
    return bytes ? std::optional<std::int32_t>(WordAt(*bytes, 0)) : std::nullopt;
}

bool Within(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    return value >= lowest && value <= highest;
}

// Numbers characters from 1, so character 0 yields "第1个人物" followed by the reason.
std::string Numbered(int character, const char* what) {
    return "第" + std::to_string(character + 1) + "个人物" + what;
}

class Checks {
  public:
    // The edition's name is GBK while the records hold BIG5, so it is converted once here. The
    // skill codes' lowest and highest bound every skill slot checked later.
    Checks(const GameSession& game, const Edition& edition) : game_(game), edition_(edition) {
        heroName_ = ConvertChineseText(edition.heroName, ChineseConversion::GbkToBig5);
        for (const CodeEntry& skill : ParseCodeList(edition.skillList)) {
            lowestSkill_ = std::min(lowestSkill_, skill.code);
            highestSkill_ = std::max(highestSkill_, skill.code);
        }
    }

    // Records lie at nameTableBase plus a stride per character. Only record 0 is held to the
    // hero's name. The first failure is returned, prefixed with its character's number.
    std::string Characters(const AddressSet& moved) const {
        for (int character = 0; character < edition_.characters; ++character) {
            const Address record =
                moved.nameTableBase + edition_.recordStride * static_cast<Address>(character);
            const std::optional<Bytes> bytes = Read(game_, record, edition_.recordStride);
            if (!bytes)
                return Numbered(character, "的记录读不到");
            if (std::string why = Character(*bytes, character == 0); !why.empty())
                return Numbered(character, why.c_str());
        }
        return {};
    }

    // Every slot a character or empty, a character's slot numbered as its
    // place, and someone in the party.
    std::string Party(const AddressSet& moved) const {
        const auto slots = static_cast<std::uint32_t>(edition_.partySlots);
        // Slots start 4 bytes past partyTable, the same place Party::SlotAddress uses.
        const std::optional<Bytes> bytes = Read(game_, moved.partyTable + 4, kPartySlotBytes * slots);
        if (!bytes)
            return "读不到";
        bool someone = false;
        for (std::uint32_t slot = 0; slot < slots; ++slot) {
            const std::int32_t code = WordAt(*bytes, kPartySlotBytes * slot);
            // Code 0 is an empty slot, and 1 to the character count is a character.
            if (code < 0 || code > edition_.characters)
                return "第" + std::to_string(slot + 1) + "格不是人物";
            // A filled slot's second word must be its 1-based number: the third slot must hold 3.
            if (code != 0 &&
                WordAt(*bytes, kPartySlotBytes * slot + 4) != static_cast<std::int32_t>(slot + 1))
                return "第" + std::to_string(slot + 1) + "格的序号不对";
            someone = someone || code != 0;
        }
        return someone ? std::string() : "队伍里没有人";
    }

    // A vector of at least one item, every pointer reaching an item of the
    // game's codes with a count and a name.
    std::string Inventory(const AddressSet& moved) const {
        const std::optional<Bytes> ends = Read(game_, moved.inventoryVector, 8);
        if (!ends)
            return "读不到";
        const auto begin = static_cast<std::uint32_t>(WordAt(*ends, 0));
        const auto end = static_cast<std::uint32_t>(WordAt(*ends, 4));
        // The vector's two words are pointers to 4-byte elements. With begin 0x1000 and end 0x1010
        // there are 4 items. An empty vector (end == begin) fails.
        if (begin == 0 || end <= begin || (end - begin) % 4 != 0 || (end - begin) / 4 > kMostItems)
            return "首尾指针不成列表";
        const std::optional<Bytes> pointers = Read(game_, begin, end - begin);
        if (!pointers)
            return "列表读不到";
        for (std::uint32_t at = 0; at < pointers->size(); at += 4) {
            const auto item = static_cast<Address>(WordAt(*pointers, at));
            const std::optional<Bytes> bytes = Read(game_, item, kItemName + kItemNameRoom);
            if (!bytes)
                return "物品读不到";
            const std::int32_t code = WordAt(*bytes, kItemCode);
            if (code < edition_.firstItemCode || code > edition_.lastItemCode ||
                WordAt(*bytes, kItemCount) < 0)
                return "物品代码或数量不对";
            // The name is the 64 bytes that follow offset 0x10.
            const Bytes name(bytes->begin() + kItemName, bytes->end());
            const std::optional<std::string> text = TextIn(name, kItemNameRoom);
            if (!text || text->empty() || !LooksLikeGameText(*text))
                return "物品名称不对";
        }
        return {};
    }

    std::string Money(const AddressSet& moved) const {
        const std::optional<std::int32_t> money = Word(game_, moved.money);
        return money && *money >= 0 ? std::string() : "不是金钱";
    }

    std::string GameMode(const AddressSet& moved) const {
        const std::optional<std::int32_t> mode = Word(game_, moved.gameMode);
        return mode && *mode >= 0 && *mode <= kHighestGameMode ? std::string() : "不是游戏状态";
    }

    // Outside a battle the pointer is empty or reaches memory; in a battle
    // it reaches the party's units.
    std::string Battle(const AddressSet& moved) const {
        const std::optional<std::int32_t> battle = Word(game_, moved.battlePointer);
        if (!battle)
            return "读不到";
        // An unreadable mode compares unequal to kBattleMode, so it is judged as outside a battle.
        if (Word(game_, moved.gameMode) != kBattleMode)
            return *battle == 0 || Read(game_, static_cast<Address>(*battle), 4) ? std::string() : "指针无效";
        const std::optional<std::int32_t> units =
            Word(game_, static_cast<Address>(*battle) + edition_.battle.partyUnits);
        // The units block is read as partyUnitCount 4-byte words.
        const auto unitBytes = 4 * static_cast<std::uint32_t>(edition_.battle.partyUnitCount);
        return units && Read(game_, static_cast<Address>(*units), unitBytes) ? std::string()
                                                                             : "战斗单位读不到";
    }

    std::string FieldWalk(const AddressSet& moved) const {
        const std::optional<std::int32_t> block = Word(game_, moved.fieldWalkBlock);
        // A null block fails, since the counter sits at an offset from it.
        if (!block || *block == 0)
            return "指针无效";
        const std::optional<std::int32_t> counter =
            Word(game_, static_cast<Address>(*block) + edition_.encounterCounter);
        return counter && *counter >= 0 ? std::string() : "遇敌计数不对";
    }

    // The corner in range, and both objects of a size a screen can show.
    std::string Minimap(const AddressSet& moved) const {
        const MinimapLayout& map = edition_.minimap;
        const std::optional<std::int32_t> left = Word(game_, moved.minimapBlock + map.left);
        const std::optional<std::int32_t> top = Word(game_, moved.minimapBlock + map.top);
        if (!left || !top || !Within(*left, -kLargestMinimapSide, kLargestMinimapSide) ||
            !Within(*top, -kLargestMinimapSide, kLargestMinimapSide))
            return "位置不对";
        // Where the edition has no view holder, the frame and map objects hang off the minimap
        // block itself.
        const Address holder = moved.mapViewHolder != 0 ? moved.mapViewHolder : moved.minimapBlock;
        // Both objects must give readable sizes from 1 to 16384.
        for (std::uint32_t object : {map.frameObject, map.mapObject}) {
            const std::optional<std::int32_t> at = Word(game_, holder + object);
            if (!at)
                return "指针读不到";
            const std::optional<std::int32_t> width =
                Word(game_, static_cast<Address>(*at) + map.objectWidth);
            const std::optional<std::int32_t> height =
                Word(game_, static_cast<Address>(*at) + map.objectHeight);
            if (!width || !height || !Within(*width, 1, kLargestMinimapSide) ||
                !Within(*height, 1, kLargestMinimapSide))
                return "图框大小不对";
        }
        return {};
    }

  private:
    // The name a whole text (the hero's own for the first record), the
    // level and every value with its maximum in range, the skills counted
    // within the game's limit and of its skill codes.
    std::string Character(const Bytes& record, bool hero) const {
        // The name must end within nameBytes, or TextIn gives nothing.
        const std::optional<std::string> name = TextIn(record, edition_.nameBytes);
        if (!name)
            return "的名字没有结尾";
        // The hero's name must match exactly; any other name need only look like game text.
        if (hero ? *name != heroName_ : !LooksLikeGameText(*name))
            return "的名字不对";
        const std::int32_t level = WordAt(record, kLevel);
        // Only the hero must be at least level 1; other records may hold 0.
        if (level < (hero ? 1 : 0) || level > kHighestLevel)
            return "的等级不对";
        const std::int32_t life = WordAt(record, kLife);
        const std::int32_t lifeMaximum = WordAt(record, kLifeMaximum);
        if (life < 0 || life > lifeMaximum || lifeMaximum > kHighestLife || (hero && lifeMaximum < 1))
            return "的生命不对";
        for (int pair = 0; pair < kHalfPairs; ++pair) {
            const std::uint32_t at = kFirstHalfPair + 4 * static_cast<std::uint32_t>(pair);
            // Each value is a 16-bit half and must not exceed the half that follows it.
            const std::int32_t value = HalfAt(record, at);
            if (value < 0 || value > HalfAt(record, at + 2))
                return "的数值大于上限";
        }
        // The word at skillRecord is the count, and the codes follow it: a count of 2 means codes
        // at +4 and +8.
        const std::int32_t skills = WordAt(record, edition_.skillRecord);
        if (skills < 0 || skills > edition_.maxSkills)
            return "的技能数不对";
        for (std::int32_t slot = 0; slot < skills; ++slot) {
            const std::int32_t code =
                WordAt(record, edition_.skillRecord + 4 * static_cast<std::uint32_t>(slot + 1));
            if (code < lowestSkill_ || code > highestSkill_)
                return "的技能代码不对";
        }
        return {};
    }

    const GameSession& game_;
    const Edition& edition_;
    std::string heroName_;
    // With an empty skill list the range stays inverted, so any record with a skill fails.
    int lowestSkill_ = std::numeric_limits<int>::max();
    int highestSkill_ = std::numeric_limits<int>::min();
};

const char* const kNoShape = "没有可以核对的形状";
const char* const kCodeOnly = "只有改游戏代码的功能用它，新版本里这些功能关闭";
const char* const kKnownAddressesOnly = "这一页按已知版本的地址工作，新版本里不用";
const char* const kOnlyTheCharacters = "除了人物，没有别的数据支持这个位置";

// The roles in the order they are checked: the single numbers after every
// shaped role. A role whose first entry the edition's first release does
// not have is not the edition's.
std::vector<RoleSpec> Roles() {
    using A = AddressSet;
    using C = Checks;
    // Order matters. Characters come first. Game-mode precedes battle, because Battle reads the
    // confirmed gameMode address. The single numbers come after the shaped roles that can vouch
    // for them.
    return {
        {kCharactersRole, {&A::nameTableBase}, true, &C::Characters},
        {kPartyRole, {&A::partyTable}, true, &C::Party},
        {kInventoryRole, {&A::inventoryVector}, true, &C::Inventory},
        {kFieldWalkRole, {&A::fieldWalkBlock}, true, &C::FieldWalk},
        {kMinimapRole, {&A::minimapBlock, &A::mapViewHolder}, true, &C::Minimap},
        {kMoneyRole, {&A::money}, false, &C::Money},
        {kGameModeRole, {&A::gameMode}, false, &C::GameMode},
        {kBattleRole, {&A::battlePointer}, false, &C::Battle},
        {kSpoilsRole, {&A::spoilsArea, &A::spoilsVector}, true, nullptr, kNoShape},
        {kEncounterRole, {&A::encounterByte}, true, nullptr, kNoShape},
        {kSaveMenuRole, {&A::buttonLabelHolder, &A::saveMenuFlag}, true, nullptr, kCodeOnly},
        {kActionThresholdRole, {&A::actionThreshold}, true, nullptr, kCodeOnly},
        {kMagicItemsRole, {&A::magicItemHolder}, true, nullptr, kKnownAddressesOnly},
        {kCreaturePotRole, {&A::creaturePotVector}, true, nullptr, kKnownAddressesOnly},
        {kForgingRole, {&A::forgingValues}, true, nullptr, kKnownAddressesOnly},
        {kForgedItemsRole, {&A::forgedItemVector}, true, nullptr, kKnownAddressesOnly},
    };
}

// Every delta is measured from this first release's address set.
AddressSet Reference(const Edition& edition) {
    return edition.addresses(edition.releases.front().release);
}

// Each entry the reference has, moved; nullopt where one leaves the 32-bit
// game's addresses.
std::optional<AddressSet> Moved(const AddressSet& reference, const RoleSpec& spec, std::int64_t delta,
                                AddressSet moved) {
    // Entries that are zero in the reference are skipped and keep what moved already holds. A
    // reference of 0x00500000 with delta -0x1000 gives 0x004FF000. A result of 0 or above
    // INT32_MAX fails the whole role.
    for (Address AddressSet::*entry : spec.entries) {
        if (reference.*entry == 0)
            continue;
        const std::int64_t at = std::int64_t{reference.*entry} + delta;
        if (at <= 0 || at > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        moved.*entry = static_cast<Address>(at);
    }
    return moved;
}

} // namespace

LayoutCandidate CheckLayout(const GameSession& game, const Edition& edition, std::int64_t delta) {
    const Checks checks(game, edition);
    const AddressSet reference = Reference(edition);
    LayoutCandidate candidate;
    candidate.delta = delta;
    AddressSet moved;
    bool shapedBesideCharacters = false;
    for (const RoleSpec& spec : Roles()) {
        // Roles whose first entry the reference lacks are left out of the candidate entirely.
        if (reference.*spec.entries.front() == 0)
            continue;
        // A finding starts as NotUsed with its spec's reason, and a role without a check stays
        // that way.
        RoleFinding finding{spec.role, RoleState::NotUsed, spec.notUsed};
        if (spec.check != nullptr) {
            const std::optional<AddressSet> at = Moved(reference, spec, delta, moved);
            finding.why = at ? (checks.*spec.check)(*at) : "位置超出范围";
            // A single number that passes before any shaped role other than characters has
            // confirmed is demoted to a failure.
            if (finding.why.empty() && !spec.shaped && !shapedBesideCharacters)
                finding.why = kOnlyTheCharacters;
            finding.state = finding.why.empty() ? RoleState::Confirmed : RoleState::CheckFailed;
            if (finding.state == RoleState::Confirmed) {
                // Only confirmed roles add their entries, so a failed role's places never reach
                // later checks.
                moved = *at;
                shapedBesideCharacters =
                    shapedBesideCharacters || (spec.shaped && spec.role != std::string(kCharactersRole));
            }
        }
        candidate.roles.push_back(finding);
    }
    return candidate;
}

LayoutSearch SearchLayout(const GameSession& game, const Edition& edition, ModuleImage image) {
    const std::string hero = ConvertChineseText(edition.heroName, ChineseConversion::GbkToBig5);
    const Address heroAt = Reference(edition).nameTableBase;
    std::vector<LayoutCandidate> candidates;
    for (Address place : FindWholeTexts(game, image, Bytes(hero.begin(), hero.end()))) {
        // The delta is the found place minus the reference name table: 0x00612340 − 0x00600000 =
        // 0x12340.
        LayoutCandidate candidate = CheckLayout(game, edition, std::int64_t{place} - heroAt);
        // Candidates whose character records fail are dropped before ChooseLayout.
        if (candidate.Confirms(kCharactersRole))
            candidates.push_back(std::move(candidate));
    }
    return ChooseLayout(std::move(candidates));
}

AddressSet MovedAddresses(const Edition& edition, const LayoutCandidate& layout) {
    const AddressSet reference = Reference(edition);
    AddressSet moved;
    for (const RoleSpec& spec : Roles()) {
        // A confirmed role whose move now falls out of range leaves moved as it was.
        if (layout.Confirms(spec.role))
            moved = Moved(reference, spec, layout.delta, moved).value_or(moved);
    }
    return moved;
}

} // namespace kelvane::swd5
