#pragma once

// The "人物●属性" tab's record boxes: the chosen character's fields, the
// personality, the money, and "+10" and "×10". What is typed is written at
// once; the refresh only shows.

#include "launcher/TableText.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

namespace kelvane::swd5 {

class Attributes {
  public:
    Attributes(ui::Form& form, const Session& session, const std::vector<CodeEntry>& characters,
               const std::vector<CodeEntry>& personalities, std::function<void()> playOnSound);

    void Refresh();

  private:
    int Character() const;
    Address FieldAddress(std::size_t field) const;
    void WriteField(std::size_t field);
    void WriteMoney();
    void PersonalityChosen();
    void CharacterChosen();
    // "+10" and "×10": each box the button changes gets the result, held at
    // the limits of its field's width.
    void Change(bool timesTen);

    ui::Form& form_;
    const Session& session_;
    const std::vector<CodeEntry>& personalities_;
    std::function<void()> playOnSound_;
    bool showing_ = false; // boxes being filled from the game: nothing to write back
};

} // namespace kelvane::swd5
