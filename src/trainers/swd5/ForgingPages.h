#pragma once

// The two forging tabs at work. The trainer builds their controls with
// AddForgingTab and AddForgedItemsTab, then makes one page of each on its
// form, which installs the tabs' handlers.

#include "launcher/TableText.h"
#include "trainers/swd5/Forging.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swd5 {

// "锻造装备": the values of the forging in progress, written on demand or
// held by the forging lock every 500 ms while the forging mirror is open.
class ForgingValuesPage {
  public:
    ForgingValuesPage(ui::Form& form, const Session& session, const SwdhcItemAddresses& at,
                      std::function<void()> playOnSound);

  private:
    std::vector<std::string> Texts() const;
    void Read();
    void Write();
    void LockSwitched();
    void FillAll();

    ui::Form& form_;
    const Session& session_;
    SwdhcItemAddresses at_;
    std::function<void()> playOnSound_;
};

// "锻造物品属性": the forged items, their names and six added attributes.
class ForgedItemsPage {
  public:
    // `functions`: the CodeList of the attributes' functions.
    ForgedItemsPage(ui::Form& form, const Session& session, const SwdhcItemAddresses& at,
                    std::string_view functions, std::function<void()> playOnSound);

    // To be called whenever "锻造物品属性" becomes the current tab.
    void TabShown();

  private:
    void List();
    // The player chose a row.
    void Choose(int row);
    void ShowRow(int row);
    Address RecordToWrite(); // 0: none, or no longer what the page showed
    void Wrote(Address record);
    void NameChanged();
    void FunctionChosen(int attribute);
    void ValueChanged(int attribute, bool second);
    void SetSecondEnabled(int attribute, std::int32_t code);

    ui::Form& form_;
    const Session& session_;
    SwdhcItemAddresses at_;
    std::function<void()> playOnSound_;
    std::vector<CodeEntry> functions_;
    std::vector<ForgedItem> items_;
    int chosen_ = -1;
    Bytes seen_; // the chosen record as the page last saw it
    // Set while the page fills its boxes, whose change handlers then write
    // nothing.
    bool showing_ = false;
};

} // namespace kelvane::swd5
