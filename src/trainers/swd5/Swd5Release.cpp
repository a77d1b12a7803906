#include "trainers/swd5/Swd5Release.h"

#include "launcher/TableText.h"
#include "text/ChineseText.h"

namespace kelvane::swd5 {

// The game keeps the name in BIG5 in every release; blanks around it do not
// count.
const ReleaseSign* RecogniseRelease(const GameSession& game, const Edition& edition) {
    const std::string version = game.ProbeText(edition.versionAt);
    for (const ReleaseSign& sign : edition.releases) {
        const std::string name =
            ConvertChineseText(game.ProbeText(sign.heroNameAt), ChineseConversion::Big5ToSimplifiedGbk);
        if (TrimBlanks(name) == edition.heroName && (sign.version == nullptr || version == sign.version))
            return &sign;
    }
    return nullptr;
}

} // namespace kelvane::swd5
