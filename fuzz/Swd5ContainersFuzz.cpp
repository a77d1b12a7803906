// The SWD5 engine's containers over any memory: the inventory, a battle's
// spoils, a character's skills, the creature pot and the magic items read
// within their caps or are refused.

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "launcher/TableText.h"
#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/ItemsMemory.h"
#include "trainers/swd5/MagicItems.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    // The first 24 input bytes steer the choices below, taken from the end of those 24; the rest
    // becomes the game's memory. Once the control bytes run out, each choice falls to its lowest
    // value.
    fuzz::FuzzGame game(data, size, 24);
    const GameSession& session = game.session();

    const auto objects = swd5::InventoryObjects(session, game.ChosenAddress());
    fuzz::Require(objects.size() <= swd5::kMostInventoryItems, "the inventory keeps its cap");

    // The capacity can be zero, so the room check must also hold for an empty spoils list.
    const int capacity = game.Chosen<int>(0, 64);
    if (const auto spoils =
            swd5::ReadOwnedSpoils(session, game.ChosenAddress(), game.ChosenAddress(), capacity))
        fuzz::Require(spoils->room <= capacity &&
                          spoils->entries.size() <= static_cast<std::size_t>(spoils->room),
                      "the spoils stay within their room");

    // The range reaches -1 so a negative cap is tried. The check clamps it to zero, and then no
    // skill may be read.
    const int maxSkills = game.Chosen<int>(-1, 40);
    const swd5::SkillSlots skills = swd5::ReadSkillSlots(session, game.ChosenAddress(), maxSkills);
    fuzz::Require(skills.codes.size() <= static_cast<std::size_t>(std::max(maxSkills, 0)),
                  "skills are read no further than the last slot");

    if (const auto pot = swd5::ReadCreaturePot(session, game.ChosenAddress()))
        fuzz::Require(pot->creatures.size() <= swd5::kMostPotRecords, "the pot keeps its cap");

    // Only two codes are named, yet thirteen rows are required, so the row count does not follow
    // the names given.
    const std::vector<CodeEntry> names{{5051, "符"}, {5052, "镜"}};
    fuzz::Require(swd5::ReadMagicItems(session, game.ChosenAddress(), names).size() == 13,
                  "always thirteen magic rows");
    return 0;
}
