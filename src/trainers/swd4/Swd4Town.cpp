#include "trainers/swd4/Swd4Town.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedRecords.h"
#include "trainers/swd4/Creatures.h"
#include "trainers/swd4/Sound.h"
#include "trainers/swd4/Swd4Window.h"

#include <algorithm>
#include <string>

namespace kelvane::swd4 {

namespace {

std::vector<std::string> Names(const std::vector<Swd4Record>& records) {
    std::vector<std::string> names;
    for (const Swd4Record& record : records)
        names.push_back(ShownName(record));
    return names;
}

// The row of the code in a list filled from the records; -1 (no row) when
// none has it.
int RowOf(const std::vector<Swd4Record>& records, std::int32_t code) {
    const auto row = std::find_if(records.begin(), records.end(),
                                  [code](const Swd4Record& record) { return record.code == code; });
    return row == records.end() ? -1 : static_cast<int>(row - records.begin());
}

std::string NameOf(const std::vector<Swd4Record>& records, std::int32_t code) {
    const Swd4Record* record = FindRecord(records, code);
    return record != nullptr ? ShownName(*record) : "未知";
}

template <typename T> bool HasRow(const std::vector<T>& rows, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < rows.size();
}

std::uint32_t Step(int index, std::uint32_t size) {
    return size * static_cast<std::uint32_t>(index);
}

// The 等级 box and its label, shown only where a building has a level.
constexpr int kLevelControls[] = {kBuildingLevel, kFirstDetailLabel + 1};

// The controls of the details panel, which only the details entry shows,
// but for those of 等级.
std::vector<int> DetailControls() {
    std::vector<int> controls = {kDetailsGroup, kBuildingNumber, kPracticeLabel, kPracticeMagic,
                                 kPracticeState};
    for (int work = 0; work < kWorks; ++work)
        controls.push_back(kFirstWork + work);
    for (int box = 0; box < kStaffBoxes; ++box)
        controls.push_back(kFirstStaff + box);
    for (int box = 0; box < kPracticeExperiences; ++box) {
        controls.push_back(kFirstPracticeExperience + box);
        controls.push_back(kFirstPracticeLabel + box);
    }
    for (int label = 0; label < kDetailLabels; ++label) {
        if (kFirstDetailLabel + label != kLevelControls[1])
            controls.push_back(kFirstDetailLabel + label);
    }
    for (int resident = 0; resident < kResidents; ++resident) {
        controls.push_back(kFirstResident + resident);
        controls.push_back(kFirstWorkPlace + resident);
    }
    return controls;
}

} // namespace

Town::Town(ui::Form& form, const Session& session, const RecordTables& tables)
    : form_(form), session_(session), layout_(session.edition.town), tables_(tables) {
    form_.SetItems(kBuilding, layout_.BoxEntries());
    form_.SetSelection(kBuilding, 0);
    form_.OnSelect(kBuilding, [this] { EntryChosen(); });
    FillPickList(TableKind::Item);
    for (const auto& [button, kind] :
         {std::pair{kTownItemsButton, TableKind::Item}, std::pair{kTownCreaturesButton, TableKind::Living}})
        form_.OnClick(button, [this, kind = kind] {
            FillPickList(kind);
            PlaySound(form_, PromptSound::On);
        });
    form_.OnMouseUp(kProductList, [this] { ProductsReleased(); });
    form_.OnMouseUp(kTownPickList,
                    [this] { CreaturesChosen() ? AddPickedCreatures() : AddPickedProducts(); });

    if (layout_.level != 0)
        form_.OnChange(kBuildingLevel, [this] { WriteBuildingInt32(kBuildingLevel, layout_.level); });
    for (int work = 0; work < kWorks; ++work)
        form_.OnChange(kFirstWork + work, [this, work] {
            WriteBuildingInt32(kFirstWork + work, layout_.works[static_cast<std::size_t>(work)]);
        });
    for (int box = 0; box < kStaffBoxes; ++box)
        form_.OnChange(kFirstStaff + box, [this, box] { WriteStaff(box); });
    const std::vector<std::string> living = Names(tables_.living);
    for (int resident = 0; resident < kResidents; ++resident) {
        form_.SetItems(kFirstResident + resident, living);
        form_.OnSelect(kFirstResident + resident, [this, resident] { ResidentChosen(resident); });
        form_.OnSelect(kFirstWorkPlace + resident, [this, resident] { WorkPlaceChosen(resident); });
    }

    form_.SetItems(kPracticeMagic, Names(tables_.magic));
    form_.OnSelect(kPracticeMagic, [this] { PracticeMagicChosen(); });
    for (int box = 0; box < kPracticeExperiences; ++box)
        form_.OnChange(kFirstPracticeExperience + box, [this, box] { WritePracticeExperience(box); });
    form_.OnClick(kPracticeState, [this] { PracticeStateClicked(); });
    ShowPanel(false);
}

int Town::Entry() const {
    return std::max(form_.Selection(kBuilding), 0);
}

bool Town::DetailsChosen() const {
    return Entry() == layout_.DetailsEntry();
}

bool Town::CreaturesChosen() const {
    return Entry() == layout_.CreaturesEntry();
}

// The list view tells its selection, not which row has the focus: the
// first selected row is the current one.
int Town::CurrentRow() const {
    const std::vector<int> rows = form_.SelectedRows(kProductList);
    return rows.empty() ? -1 : rows.front();
}

// Showing the tab lists the chosen entry's products or creatures when the
// list looks unfilled (the game may have been absent when the entry was
// chosen). Only these entries are listed: what the list shows must be what
// the building box says, or a release would remove products of another
// building.
void Town::Shown() {
    if (!session_.game.open() || DetailsChosen() || form_.RowCount(kProductList) >= 2)
        return;
    if (CreaturesChosen())
        ListCreatures();
    else
        ListProducts();
}

// The creature entry adds from the living table only. A product entry
// chosen after it starts again from the item table; a table the player
// chose with a button stays.
void Town::EntryChosen() {
    ShowPanel(DetailsChosen());
    if (DetailsChosen()) {
        ListBuildings();
        ShowPracticeHall();
    } else if (CreaturesChosen()) {
        FillPickList(TableKind::Living);
        picksForCreatures_ = true;
        for (int button : {kTownItemsButton, kTownCreaturesButton})
            form_.SetEnabled(button, false);
        ListCreatures();
    } else {
        if (picksForCreatures_)
            FillPickList(TableKind::Item);
        ListProducts();
    }
    PlaySound(form_, PromptSound::On);
}

void Town::ShowPanel(bool details) {
    for (int control : DetailControls())
        form_.SetVisible(control, details);
    for (int control : kLevelControls)
        form_.SetVisible(control, details && layout_.level != 0);
    for (int control : {kTownPickList, kTownItemsButton, kTownCreaturesButton})
        form_.SetEnabled(control, !details);
}

void Town::FillPickList(TableKind kind) {
    picked_ = kind;
    picksForCreatures_ = false;
    form_.ClearRows(kTownPickList);
    for (const Swd4Record& record : tables_.Of(kind))
        form_.AddRow(kTownPickList, {ShownName(record)});
}

// The list is emptied also without a game, so that it never shows the
// products of another entry than the building box's.
void Town::ListProducts() {
    form_.ClearRows(kProductList);
    rows_.clear();
    shownRow_ = -1;
    const std::optional<ProductBlock> block = ChosenBlock();
    if (!block)
        return;
    for (std::int32_t code : block->codes) {
        form_.AddRow(kProductList, {NameOf(tables_.item, code)});
        rows_.push_back(code);
    }
}

std::optional<ProductBlock> Town::ChosenBlock() const {
    if (!session_.game.open() || !HasRow(layout_.products, Entry()))
        return std::nullopt;
    return ReadProductBlock(session_.game, session_.addresses[kProductTables],
                            layout_.products[static_cast<std::size_t>(Entry())]);
}

// Creatures are only added: a release over their list changes nothing.
void Town::ProductsReleased() {
    const int row = CurrentRow();
    if (row >= 0) {
        if (DetailsChosen()) {
            ShowBuilding(row);
        } else if (!CreaturesChosen()) {
            RemoveSelectedProducts();
            ListProducts();
        }
    }
    PlaySound(form_, PromptSound::On);
}

// The block is read again: a slot whose product is no longer the one its
// row shows is left alone.
void Town::RemoveSelectedProducts() {
    const std::optional<ProductBlock> block = ChosenBlock();
    if (!block)
        return;
    std::vector<int> slots;
    std::vector<std::string> names;
    for (int row : form_.SelectedRows(kProductList)) {
        if (HasRow(rows_, row) && HasRow(block->codes, row) &&
            block->codes[static_cast<std::size_t>(row)] == rows_[static_cast<std::size_t>(row)]) {
            slots.push_back(row);
            names.push_back(NameOf(tables_.item, rows_[static_cast<std::size_t>(row)]));
        }
    }
    if (WriteProducts(session_.game, *block, WithoutSlots(block->codes, slots)))
        NameDeleted(form_, names);
}

// Each picked record goes into the first empty slot of the block as the
// game holds it now; once none is left the rest are not added. Only a code
// is written, so a record whose numbers are not known is added as well.
void Town::AddPickedProducts() {
    const std::optional<ProductBlock> block = DetailsChosen() ? std::nullopt : ChosenBlock();
    if (block) {
        std::vector<std::int32_t> codes = block->codes;
        const std::vector<Swd4Record>& records = tables_.Of(picked_);
        std::vector<std::string> names;
        ImportedWriteConsent consent(form_);
        for (int row : form_.SelectedRows(kTownPickList)) {
            const std::optional<int> slot = FirstEmptySlot(codes);
            if (!slot)
                break;
            if (HasRow(records, row) && consent.Allows(records[static_cast<std::size_t>(row)].imported)) {
                codes[static_cast<std::size_t>(*slot)] = records[static_cast<std::size_t>(row)].code;
                names.push_back(records[static_cast<std::size_t>(row)].name);
            }
        }
        if (WriteProducts(session_.game, *block, codes))
            NameAdded(form_, names);
        ListProducts();
    }
    PlaySound(form_, PromptSound::On);
}

// One row a creature, its living-table name; the list is emptied also
// without a game, as the product list is.
void Town::ListCreatures() {
    form_.ClearRows(kProductList);
    rows_.clear();
    shownRow_ = -1;
    if (!session_.game.open())
        return;
    const GameSession& game = session_.game;
    for (Address node : WalkCreatures(game, session_.addresses[kCreatureHead], kMaxListedCreatures).nodes) {
        const std::int32_t code = game.ReadInt16(node + creature::kCode);
        form_.AddRow(kProductList, {NameOf(tables_.living, code)});
        rows_.push_back(code);
    }
}

// Only a code is written, so a record whose numbers are not known is added
// as well.
void Town::AddPickedCreatures() {
    if (session_.game.open()) {
        std::vector<std::string> names;
        ImportedWriteConsent consent(form_);
        for (int row : form_.SelectedRows(kTownPickList)) {
            if (!HasRow(tables_.living, row))
                continue;
            const Swd4Record& record = tables_.living[static_cast<std::size_t>(row)];
            if (!consent.Allows(record.imported))
                continue;
            if (AddCreature(record.code) == Added::Stop)
                break;
            names.push_back(record.name);
        }
        NameAdded(form_, names);
        ListCreatures();
    }
    PlaySound(form_, PromptSound::On);
}

// The list is walked afresh for each creature, since the game adds and drops
// creatures as it runs: the node goes above every node of the list that lies
// in the creature area, so that after a restart of the trainer none is
// written twice. It is linked only after the last node of a list whose real
// end the walk saw, and only once its own fields are written. An empty list
// has no last node, and the head word's place in the game's own structure is
// not known well enough to link a first creature there: adding is refused.
Town::Added Town::AddCreature(std::int32_t code) {
    const ListWalk creatures =
        WalkCreatures(session_.game, session_.addresses[kCreatureHead], kMaxCreatureWalk);
    if (!creatures.ReachedRealEnd()) {
        form_.ShowMessage("游戏的活物列表正在变化，没有添加，请稍后再试", "注意");
        return Added::Stop;
    }
    if (creatures.nodes.empty()) {
        form_.ShowMessage("天书里还没有活物，不能添加；请先在游戏里得到一个活物", "注意");
        return Added::Stop;
    }
    const std::optional<Address> node = FreeCreatureNode(session_.edition, creatures);
    if (!node) {
        form_.ShowMessage("活物添加已经到达上限", "注意");
        return Added::Stop;
    }
    if (!ApplyWrites(session_.game, CreatureAddition(*node, code, creatures.nodes.back()))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }
    return Added::Yes;
}

// One row a building, "编号＝name"; the work-place selectors offer every
// building by its 编号, after "0＝没有".
void Town::ListBuildings() {
    form_.ClearRows(kProductList);
    rows_.clear();
    shownRow_ = -1;
    workPlaces_ = {0};
    std::vector<std::string> places = {"0＝没有"};
    if (session_.game.open()) {
        const GameSession& game = session_.game;
        for (Address node : BuildingNodes(game, session_.addresses[kBuildingHolder], layout_)) {
            const std::int32_t number = game.ReadInt32(node + building::kNumber);
            const std::string name = NameOf(tables_.item, game.ReadInt16(node + building::kItem));
            form_.AddRow(kProductList, {std::to_string(number) + "＝" + name});
            rows_.push_back(number);
            workPlaces_.push_back(number);
            places.push_back(std::to_string(number));
        }
    }
    for (int resident = 0; resident < kResidents; ++resident)
        form_.SetItems(kFirstWorkPlace + resident, places);
    if (rows_.empty()) {
        ClearDetails();
        return;
    }
    form_.SelectRow(kProductList, 0, true);
    ShowBuilding(0);
}

// The node of a building row, found again by walking; none when the list
// has changed so that the node there is another building.
std::optional<Address> Town::BuildingOfRow(int row) const {
    if (!session_.game.open() || !HasRow(rows_, row))
        return std::nullopt;
    const std::optional<Address> node =
        BuildingAt(session_.game, session_.addresses[kBuildingHolder], layout_, row);
    if (!node || session_.game.ReadInt32(*node + building::kNumber) != rows_[static_cast<std::size_t>(row)])
        return std::nullopt;
    return node;
}

void Town::ShowBuilding(int row) {
    shownRow_ = -1;
    const std::optional<Address> node = BuildingOfRow(row);
    if (!node) {
        ClearDetails();
        return;
    }
    shownRow_ = row;
    ShowDetails(*node);
}

void Town::ShowDetails(Address node) {
    const GameSession& game = session_.game;
    showing_ = true;
    const auto int32At = [&game, node](std::uint32_t offset) {
        return std::to_string(game.ReadInt32(node + offset));
    };
    form_.SetText(kBuildingNumber, int32At(building::kNumber));
    if (layout_.level != 0)
        form_.SetText(kBuildingLevel, int32At(layout_.level));
    for (int work = 0; work < kWorks; ++work)
        form_.SetText(kFirstWork + work, int32At(layout_.works[static_cast<std::size_t>(work)]));
    for (int box = 0; box < kStaffBoxes; ++box)
        form_.SetText(kFirstStaff + box, int32At(building::kFirstStaff + Step(box, 4)));
    for (int resident = 0; resident < kResidents; ++resident) {
        const std::int32_t code = game.ReadInt16(node + building::kFirstResident + Step(resident, 4));
        form_.SetSelection(kFirstResident + resident, RowOf(tables_.living, code));
        const std::int32_t place = game.ReadInt16(node + building::kFirstWorkPlace + Step(resident, 4));
        const auto entry = std::find(workPlaces_.begin(), workPlaces_.end(), place);
        form_.SetSelection(kFirstWorkPlace + resident,
                           entry == workPlaces_.end() ? -1 : static_cast<int>(entry - workPlaces_.begin()));
    }
    showing_ = false;
}

// Boxes that would show another building's values are emptied.
void Town::ClearDetails() {
    showing_ = true;
    for (int box : {kBuildingNumber, kBuildingLevel})
        form_.SetText(box, "");
    for (int work = 0; work < kWorks; ++work)
        form_.SetText(kFirstWork + work, "");
    for (int box = 0; box < kStaffBoxes; ++box)
        form_.SetText(kFirstStaff + box, "");
    for (int resident = 0; resident < kResidents; ++resident) {
        form_.SetSelection(kFirstResident + resident, -1);
        form_.SetSelection(kFirstWorkPlace + resident, -1);
    }
    showing_ = false;
}

// Writes go only to the building the panel shows, and only while it is the
// list's current row and its node still carries the row's 编号: the list
// may have changed since it was read, and a write by position alone would
// land in another building.
std::optional<Address> Town::ShownBuilding() const {
    const int row = CurrentRow();
    if (!DetailsChosen() || row < 0 || row != shownRow_)
        return std::nullopt;
    return BuildingOfRow(row);
}

void Town::WriteBuildingInt32(int control, std::uint32_t offset) {
    if (showing_)
        return;
    if (const std::optional<Address> node = ShownBuilding())
        session_.game.WriteInt32(*node + offset, NumberFromText(form_.Text(control)));
}

void Town::WriteStaff(int box) {
    if (showing_)
        return;
    const std::int32_t staff =
        std::clamp(NumberFromText(form_.Text(kFirstStaff + box)), 0, building::kMaxStaff);
    if (const std::optional<Address> node = ShownBuilding())
        session_.game.WriteInt32(*node + building::kFirstStaff + Step(box, 4), staff);
}

// Only the resident's code is written, so a record whose numbers are not
// known can be chosen too. A choice the player takes back shows again what
// the game holds.
void Town::ResidentChosen(int resident) {
    const int row = form_.Selection(kFirstResident + resident);
    const std::optional<Address> node = HasRow(tables_.living, row) ? ShownBuilding() : std::nullopt;
    if (node && !ConfirmImportedBuild(form_, tables_.living[static_cast<std::size_t>(row)].imported)) {
        ShowDetails(*node);
        return;
    }
    if (node)
        session_.game.WriteInt16(*node + building::kFirstResident + Step(resident, 4),
                                 tables_.living[static_cast<std::size_t>(row)].code);
    PlaySound(form_, PromptSound::On);
}

// A work place is a building's 编号, which need not be its position in the
// list.
void Town::WorkPlaceChosen(int resident) {
    const int entry = form_.Selection(kFirstWorkPlace + resident);
    const std::optional<Address> node = HasRow(workPlaces_, entry) ? ShownBuilding() : std::nullopt;
    if (node)
        session_.game.WriteInt16(*node + building::kFirstWorkPlace + Step(resident, 4),
                                 workPlaces_[static_cast<std::size_t>(entry)]);
    PlaySound(form_, PromptSound::On);
}

Address Town::PracticeHall(std::uint32_t offset) const {
    return session_.addresses[kPracticeHall] + offset;
}

void Town::ShowPracticeHall() {
    const GameSession& game = session_.game;
    if (!game.open())
        return;
    showing_ = true;
    form_.SetSelection(kPracticeMagic, RowOf(tables_.magic, game.ReadInt16(PracticeHall(practice::kMagic))));
    for (int box = 0; box < kPracticeExperiences; ++box)
        form_.SetText(
            kFirstPracticeExperience + box,
            std::to_string(game.ReadInt16(PracticeHall(practice::kFirstExperience + Step(box, 2)))));
    form_.SetChecked(kPracticeState, game.ReadInt16(PracticeHall(practice::kState)) != 0);
    showing_ = false;
}

// A new magic starts from a cleared state word, which the box then shows.
// A choice the player takes back shows again what the game holds.
void Town::PracticeMagicChosen() {
    const int row = form_.Selection(kPracticeMagic);
    if (session_.game.open() && HasRow(tables_.magic, row) &&
        !ConfirmImportedBuild(form_, tables_.magic[static_cast<std::size_t>(row)].imported)) {
        ShowPracticeHall();
        return;
    }
    if (session_.game.open() && HasRow(tables_.magic, row) &&
        session_.game.WriteInt16(PracticeHall(practice::kMagic),
                                 tables_.magic[static_cast<std::size_t>(row)].code) &&
        session_.game.WriteInt16(PracticeHall(practice::kState), 0))
        form_.SetChecked(kPracticeState, false);
    PlaySound(form_, PromptSound::On);
}

void Town::WritePracticeExperience(int box) {
    if (showing_ || !session_.game.open())
        return;
    session_.game.WriteInt16(PracticeHall(practice::kFirstExperience + Step(box, 2)),
                             NumberFromText(form_.Text(kFirstPracticeExperience + box)));
}

// The box shows what the game holds once written; without a game the click
// changes nothing and plays nothing.
void Town::PracticeStateClicked() {
    const GameSession& game = session_.game;
    if (!game.open())
        return;
    const bool on = game.ReadInt16(PracticeHall(practice::kState)) == 0;
    if (!game.WriteInt16(PracticeHall(practice::kState), on ? 1 : 0))
        return;
    form_.SetChecked(kPracticeState, on);
    PlaySound(form_, on ? PromptSound::On : PromptSound::Off);
}

} // namespace kelvane::swd4
