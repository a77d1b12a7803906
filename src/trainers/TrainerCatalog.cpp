/*
 * Builds the catalogue of built-in trainers from two lambdas: one tells which games have a
 * trainer, and the other makes that game's trainer window from the owner form and the host.
 * Several games share one trainer class and differ only by what is passed in. Swd2 and Swd2w both
 * make a Swd2Trainer with their own game description, and Swd5 and Swdhc both make a Swd5Trainer
 * with their own edition.
 */
#include "trainers/TrainerCatalog.h"

#include "trainers/dos/Swd1Trainer.h"
#include "trainers/dos/Swd2Trainer.h"
#include "trainers/swd3/Swd3Trainer.h"
#include "trainers/swd4/Swd4Trainer.h"
#include "trainers/swd4/Swd4bTrainer.h"
#include "trainers/swd5/Swd5Trainer.h"
#include "trainers/swdcf/SwdcfTrainer.h"

namespace kelvane {

TrainerCatalog BuiltInTrainers() {
    TrainerCatalog catalog;
    // The eleven games listed here are exactly the eleven cases of the switch in create; a game
    // added to one must be added to the other, or it is offered without a window.
    catalog.available = [](Game game) {
        return game == Game::Swd1 || game == Game::Swd2 || game == Game::Swd2w || game == Game::Swd3 ||
               game == Game::Swd3w || game == Game::Swd4 || game == Game::Swd4w || game == Game::Swd4b ||
               game == Game::Swd5 || game == Game::Swdhc || game == Game::Swdcf;
    };
    catalog.create = [](Game game, const ui::Form& owner,
                        TrainerHost& host) -> std::unique_ptr<TrainerWindow> {
        switch (game) {
        case Game::Swd1:
            return std::make_unique<Swd1Trainer>(owner, host);
        case Game::Swd2:
            return std::make_unique<Swd2Trainer>(Swd2Game(), owner, host);
        case Game::Swd2w:
            return std::make_unique<Swd2Trainer>(Swd2wGame(), owner, host);
        case Game::Swd3:
            return std::make_unique<Swd3Trainer>(swd3::Swd3Edition(), owner, host);
        case Game::Swd3w:
            return std::make_unique<Swd3Trainer>(swd3::Swd3wEdition(), owner, host);
        case Game::Swd4:
            return std::make_unique<Swd4Trainer>(swd4::Swd4Edition(), owner, host);
        case Game::Swd4w:
            return std::make_unique<Swd4Trainer>(swd4::Swd4wEdition(), owner, host);
        case Game::Swd4b:
            return std::make_unique<Swd4bTrainer>(owner, host);
        case Game::Swd5:
            return std::make_unique<Swd5Trainer>(swd5::Swd5Edition(), owner, host);
        case Game::Swdhc:
            return std::make_unique<Swd5Trainer>(swd5::SwdhcEdition(), owner, host);
        case Game::Swdcf:
            return std::make_unique<SwdcfTrainer>(owner, host);
        // Any game that available rejects gets null rather than a window.
        default:
            return nullptr;
        }
    };
    return catalog;
}

} // namespace kelvane
