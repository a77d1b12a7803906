// The DOS trainers' way to the emulated memory over any DOSBox memory and
// any typed pointer: a base is found only where both reads held.

#include "FuzzGame.h"
#include "memory/DosBox.h"
#include "memory/HexText.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelvane;
    fuzz::FuzzGame game(data, size, 12);
    const Address pointer = game.ChosenAddress();
    const std::string typed =
        IntToHex(static_cast<std::int32_t>(game.ChosenAddress()), game.Chosen<int>(0, 1) == 1);
    ReadDosBoxBase(game.session(), pointer, game.Chosen<int>(0, 1) == 1 ? typed : std::string());
    const std::string text = game.session().ReadRegionText(game.ChosenAddress());
    HasReleaseMark(text, kSwd2ReleaseMark);
    HasReleaseMark(text, kSwd2wReleaseMark);
    return 0;
}
