#include "trainers/swd5/Swd5Minimap.h"

#include "system/System.h"
#include "trainers/swd5/Swd5Window.h"

namespace kelvane::swd5 {

namespace {

// Opacity and colours fall from a full byte by two a step.
std::int32_t Fading(int position) {
    return 255 - 2 * position;
}

} // namespace

Minimap::Minimap(ui::Form& form, const Session& session) : form_(form), session_(session) {
    for (int slider = 0; slider < SliderCount(session_.edition); ++slider)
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
        game.WriteInt32(block + layout.left, layout.startLeft - layout.widthStep * position);
        game.WriteInt32(block + layout.top, layout.startTop - layout.heightStep * position);
        break;
    case kColour1:
        game.WriteByte(block + layout.colour1, Fading(position));
        break;
    case kColour2:
        game.WriteByte(block + layout.colour2, Fading(position));
        break;
    case kColour3: // the game has no third colour to set
        break;
    case kWalkingSpeed:
        WriteWalkingSpeed(position);
        break;
    case kSliderCount:
        break;
    }
}

// The object is the one the block (or SWDHC's map view) points to now;
// without one there is nothing to size. A screen-sized step is a whole
// hundredth of the screen.
void Minimap::WriteSize(std::uint32_t object, int position) const {
    const GameSession& game = session_.game;
    const MinimapLayout& layout = session_.edition.minimap;
    const Address holder = session_.addresses.mapViewHolder != 0 ? session_.addresses.mapViewHolder
                                                                 : session_.addresses.minimapBlock;
    const std::int32_t pointer = game.ReadInt32(holder + object, 0, true);
    if (pointer == 0)
        return;
    std::int32_t widthStep = layout.widthStep;
    std::int32_t heightStep = layout.heightStep;
    if (layout.sizeFromScreen) {
        const sys::ScreenSize screen = sys::PrimaryScreenSize();
        widthStep = screen.width / 100;
        heightStep = screen.height / 100;
    }
    const auto at = static_cast<Address>(pointer);
    game.WriteInt32(at + layout.objectWidth, widthStep * position);
    game.WriteInt32(at + layout.objectHeight, heightStep * position);
}

void Minimap::WriteWalkingSpeed(int position) const {
    const GameSession& game = session_.game;
    const std::int32_t field = game.ReadInt32(session_.addresses.fieldWalkBlock, 0, true);
    if (field != 0)
        game.WriteFloat(static_cast<Address>(field) + session_.edition.minimap.walkingSpeed,
                        3.0f * static_cast<float>(position));
}

} // namespace kelvane::swd5
