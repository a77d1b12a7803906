#pragma once

// The "天书" tab: the product lists of the 天书's shops and workshops, its
// buildings in detail (level, works, staff, residents and their work
// places), the magic practice hall (仙术道场) and, where the game keeps
// them so, the creatures living in the 天书. Nothing is read from the
// game until the tab is shown or an entry is chosen, and the details only
// when the details entry is chosen or a building row is released.

#include "trainers/swd4/Swd4Session.h"
#include "trainers/swd4/Swd4Tables.h"
#include "trainers/swd4/TownMemory.h"
#include "ui/Form.h"

#include <optional>
#include <vector>

namespace kelvane::swd4 {

class Town {
  public:
    Town(ui::Form& form, const Session& session, const RecordTables& tables);

    // The tab came up.
    void Shown();

  private:
    int Entry() const;
    bool DetailsChosen() const;
    bool CreaturesChosen() const;
    int CurrentRow() const;
    void EntryChosen();
    void ShowPanel(bool details);
    void FillPickList(TableKind kind);

    void ListProducts();
    std::optional<ProductBlock> ChosenBlock() const;
    void ProductsReleased();
    void RemoveSelectedProducts();
    void AddPickedProducts();

    void ListCreatures();
    void AddPickedCreatures();
    enum class Added { Yes, Stop };
    Added AddCreature(std::int32_t code);

    void ListBuildings();
    void ShowBuilding(int row);
    void ShowDetails(Address node);
    void ClearDetails();
    std::optional<Address> BuildingOfRow(int row) const;
    std::optional<Address> ShownBuilding() const;
    void WriteBuildingInt32(int control, std::uint32_t offset);
    void WriteStaff(int box);
    void ResidentChosen(int resident);
    void WorkPlaceChosen(int resident);

    Address PracticeHall(std::uint32_t offset) const;
    void ShowPracticeHall();
    void PracticeMagicChosen();
    void WritePracticeExperience(int box);
    void PracticeStateClicked();

    ui::Form& form_;
    const Session& session_;
    const TownLayout& layout_;
    const RecordTables& tables_;
    TableKind picked_ = TableKind::Item; // the table the pick list was filled from
    bool picksForCreatures_ = false;     // filled by the creature entry, not by a button
    // What each row of the product list stands for (the list view keeps no
    // data of its own): a product's code, with the details entry a
    // building's 编号, with the creature entry a creature's code.
    std::vector<std::int32_t> rows_;
    std::vector<std::int32_t> workPlaces_; // the work-place selectors' 编号, 0 first
    int shownRow_ = -1;                    // the building row whose details the panel shows
    bool showing_ = false;                 // boxes being filled from the game: nothing to write back
};

} // namespace kelvane::swd4
