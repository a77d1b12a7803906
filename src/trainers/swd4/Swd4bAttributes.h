#pragma once

// The boxes of the chosen character's record and of the money block: what
// is typed is written at once, "×10" multiplies what they show, and the
// refresh fills them from the game attached.

#include "trainers/swd4/Swd4bSession.h"
#include "ui/Form.h"

#include <string>

namespace kelvane::swd4b {

class Attributes {
  public:
    Attributes(ui::Form& form, const Session& session);

    // Shows the game's values (-1 from no game, 0 in the 等级 box); the
    // values shown are not written back. The 金钱 box stays as it is while
    // the money lock keeps what it shows.
    void Refresh();
    // Shows every value of a game found anew, the 金钱 box's too.
    void ShowNewGame();

  private:
    void Fill(bool withMoney); // with the 金钱 box, or all boxes but it
    Address FieldAddress(int field) const;
    Address MoneyAddress(int money) const;
    void WriteField(int field);
    void WriteMoney(int money);
    void TimesTen();
    void CharacterChosen();

    ui::Form& form_;
    const Session& session_;
    int character_ = 0;    // the row chosen; its record is found afresh at each use
    bool showing_ = false; // boxes being filled from the game: nothing to write back
};

} // namespace kelvane::swd4b
