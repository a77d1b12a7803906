#pragma once

// A release of an SWD5-engine game that no edition knows, built from the
// edition's first release: its data moved by a delta drawn at random for
// each test (told in the test's trace), its code where it was, another
// version text, and an executable image with a header and a time stamp.
// What the game holds is planted in every data role that has a shape, so a
// test knows the truth the search must find; decoys are planted on request.

#include "Swd5Fixture.h"
#include "trainers/swd5/Swd5Layout.h"

#include <random>
#include <set>

namespace kelvane::testing {

inline constexpr Address kUnseenImage = 0x400000;
inline constexpr std::uint32_t kUnseenImageSize = 0x400000;
inline constexpr std::uint32_t kUnseenTimeStamp = 0x5F3A2B1C;
inline constexpr const char* kUnseenVersion = "v1.05";

class Swd5UnseenFixture : public Swd5Fixture {
  protected:
    // A delta no table names: whole words, far enough from 0 that neither
    // known place of the hero's name holds it, and small enough that every
    // moved role stays in the image.
    static std::int64_t RandomDelta() {
        std::random_device device;
        std::uniform_int_distribution<std::int64_t> words(0x400, 0x18000);
        const std::int64_t delta = 4 * words(device);
        return std::bernoulli_distribution(0.5)(device) ? delta : -delta;
    }

    // The game, its window and its executable; nothing planted yet.
    void StartUnseen(const char* windowClass = "Swd5", const char* exe = "swd5.exe") {
        reference = edition.addresses(edition.releases.front().release);
        addresses = reference;
        game = sim::StartProcess(exe);
        sim::MapRegion(game, kUnseenImage, kUnseenImageSize, sim::Protection::ReadWrite);
        sim::MapRegion(game, kSwd5Heap, kSwd5HeapSize, sim::Protection::ReadWrite);
        sim::SetModules(game, {{std::string("C:\\Games\\") + exe, kUnseenImage, kUnseenImageSize}});
        Poke(kUnseenImage, {'M', 'Z'});
        Poke32(kUnseenImage + 0x3C, 0x100);
        Poke(kUnseenImage + 0x100, {'P', 'E', 0, 0});
        Poke32(kUnseenImage + 0x108, kUnseenTimeStamp);
        if (edition.versionAt != 0)
            PokeText(edition.versionAt, kUnseenVersion);
        window = sim::AddWindow({game, 7, windowClass, windowClass, true});
    }

    // Every shaped role of the edition at the delta, as a game in the
    // field holds it: the hero's record, a party of two, an inventory of
    // two items, the field-walk block (its counter above what "不遇敌1"
    // keeps), the minimap and its two objects.
    void PlantTruth(std::int64_t moved) {
        delta = moved;
        SCOPED_TRACE("delta " + std::to_string(delta));
        PlantCharacters(Moved(reference.nameTableBase));
        Poke32(Moved(reference.partyTable) + 4, 1);
        Poke32(Moved(reference.partyTable) + 8, 1);
        Poke32(Moved(reference.partyTable) + 12, 2);
        Poke32(Moved(reference.partyTable) + 16, 2);
        PlantInventory(Moved(reference.inventoryVector), 2);
        Poke32(Moved(reference.money), 1234);
        Poke32(Moved(reference.gameMode), 1);
        Poke32(Moved(reference.fieldWalkBlock), kFieldWalk);
        Poke32(kFieldWalk + edition.encounterCounter, 60);
        const Address holder =
            reference.mapViewHolder != 0 ? Moved(reference.mapViewHolder) : Moved(reference.minimapBlock);
        Poke32(Moved(reference.minimapBlock) + edition.minimap.left, 10);
        Poke32(Moved(reference.minimapBlock) + edition.minimap.top, 17);
        Poke32(holder + edition.minimap.frameObject, kFrameObject);
        Poke32(holder + edition.minimap.mapObject, kMapObject);
        for (Address object : {kFrameObject, kMapObject}) {
            Poke32(object + edition.minimap.objectWidth, 800);
            Poke32(object + edition.minimap.objectHeight, 600);
        }
    }

    // The hero at level 12 with life 300 of 500 and two skills; the other
    // records as a game that has not met them yet leaves them.
    void PlantCharacters(Address records) {
        PokeText(records, Big5(edition.heroName));
        Poke32(records + 0x20, 12);
        Poke32(records + 0x24, 300);
        Poke32(records + 0x28, 500);
        Poke16(records + 0x2C, 20);
        Poke16(records + 0x2E, 40);
        const std::vector<CodeEntry> skills = ParseCodeList(edition.skillList);
        Poke32(records + edition.skillRecord, 2);
        Poke32(records + edition.skillRecord + 4, skills.at(0).code);
        Poke32(records + edition.skillRecord + 8, skills.at(1).code);
    }

    // A vector of items of the edition's first code, each with a count and
    // a name; `readable` of them reach an item, the rest reach nothing.
    void PlantInventory(Address vector, int count, int readable = -1) {
        const Address pointers = kItemPointers + 0x100 * static_cast<Address>(inventories_++);
        for (int item = 0; item < count; ++item) {
            const Address object = pointers + 0x1000 + 0x40 * static_cast<Address>(item);
            const bool reaches = readable < 0 || item < readable;
            Poke32(pointers + 4 * static_cast<Address>(item), reaches ? object : 0x10);
            Poke32(object + 4, 3);
            Poke32(object + 0x0C, edition.firstItemCode);
            PokeText(object + 0x10, Big5("草药"));
        }
        Poke32(vector, pointers);
        Poke32(vector + 4, pointers + 4 * static_cast<Address>(count));
    }

    Address Moved(Address known) const { return static_cast<Address>(std::int64_t{known} + delta); }

    // The roles a game in the field confirms, and those never used.
    std::set<std::string> Names(const LayoutCandidate& layout, RoleState state) const {
        std::set<std::string> names;
        for (const RoleFinding& role : layout.roles) {
            if (role.state == state)
                names.insert(role.role);
        }
        return names;
    }

    static constexpr Address kFieldWalk = kSwd5Heap + 0x1000;
    static constexpr Address kFrameObject = kSwd5Heap + 0x2000;
    static constexpr Address kMapObject = kSwd5Heap + 0x3000;
    static constexpr Address kItemPointers = kSwd5Heap + 0x10000;

    swd5::AddressSet reference{};
    std::int64_t delta = 0;
    int inventories_ = 0;
};

} // namespace kelvane::testing
