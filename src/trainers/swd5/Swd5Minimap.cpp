/*
 * Turns the six minimap slider positions into writes into the game. The constructor registers one
 * change handler per slider, and Moved maps each slider to the byte or words it sets in the
 * minimap block at the session's address. The two size sliders go through WriteSize, which writes
 * to the object the block currently points to.
 */
#include "trainers/swd5/Swd5Minimap.h"

#include "trainers/swd5/Swd5Window.h"

namespace kelvane::swd5 {

namespace {

// Opacity and colours fall from a full byte by two a step.
std::int32_t Fading(int position) {
    // Position 10 gives 255 − 20 = 235.
    return 255 - 2 * position;
}

} // namespace

Minimap::Minimap(ui::Form& form, const Session& session) : form_(form), session_(session) {
    for (int slider = 0; slider < kSliderCount; ++slider)
        form_.OnChange(SliderControl(slider), [this, slider] { Moved(slider); });
}

void Minimap::Moved(int slider) const {
    const GameSession& game = session_.game;
    const MinimapLayout& layout = session_.edition.minimap;
    const Address block = session_.addresses.minimapBlock;
    const int position = form_.Position(SliderControl(slider));
    switch (static_cast<Slider>(slider)) {
    case kFrameSize:
        WriteSize(layout.frameObject, position);
        break;
    case kMapSize:
        WriteSize(layout.mapObject, position);
        break;
    case kOpacity:
        game.WriteByte(block + layout.opacity, Fading(position));
        break;
    case kMinimapPlace:
        // The corner moves left and up by one step per position: position 2 gives startLeft −
        // 2·widthStep.
        game.WriteInt32(block + layout.left, layout.startLeft - layout.widthStep * position);
        game.WriteInt32(block + layout.top, layout.startTop - layout.heightStep * position);
        break;
    case kColour1:
        game.WriteByte(block + layout.colour1, Fading(position));
        break;
    case kColour2:
        game.WriteByte(block + layout.colour2, Fading(position));
        break;
    // A count, not a slider, so nothing is written.
    case kSliderCount:
        break;
    }
}

// The object is the one the block points to now; without one there is
// nothing to size.
void Minimap::WriteSize(std::uint32_t object, int position) const {
    const GameSession& game = session_.game;
    const MinimapLayout& layout = session_.edition.minimap;
    const std::int32_t pointer = game.ReadInt32(session_.addresses.minimapBlock + object, 0, true);
    if (pointer == 0)
        return;
    const auto at = static_cast<Address>(pointer);
    // Size grows linearly with position: position 3 gives 3·widthStep by 3·heightStep.
    game.WriteInt32(at + layout.objectWidth, layout.widthStep * position);
    game.WriteInt32(at + layout.objectHeight, layout.heightStep * position);
}

} // namespace kelvane::swd5
