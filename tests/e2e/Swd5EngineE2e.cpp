#include "Swd5EngineE2e.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd5/Swd5Window.h"

namespace kelvane::e2e {

void Swd5EngineE2e::Start(const Swd5EngineGame& chosen, const std::string& scenario) {
    // Kept first because FieldControl and ARefreshShows read engineGame afterwards.
    engineGame = chosen;
    TrainerE2e::Start(engineGame.trainer, scenario);
}

int FieldControl(const swd5::Edition& edition, std::uint32_t offset) {
    const auto& fields = edition.fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (fields[field].offset == offset)
            return swd5::kFirstField + static_cast<int>(field);
    }
    // No field of the edition at that offset gives 0.
    return 0;
}

// Writing every listed record means whichever one the trainer shows first carries the new defence.
bool Swd5EngineE2e::ARefreshShows(std::int32_t defence) {
    // The tests write the game as it is, whatever the trainer knows of it.
    for (const Address record : engineGame.defences)
        ungated::WriteInt16(pid(), record, defence);
    const int box = FieldControl(0x3A);
    return WaitFor([&] { return ControlText(trainer, box) == std::to_wstring(defence); });
}

} // namespace kelvane::e2e
