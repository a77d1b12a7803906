#include "trainers/swd5/ItemGrid.h"

#include "launcher/ActName.h"
#include "launcher/ListSearch.h"
#include "text/ChineseText.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedRecords.h"
#include "trainers/WritePlan.h"
#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/ItemQuantity.h"
#include "trainers/swd5/ItemsTab.h"

#include <algorithm>
#include <iterator>

namespace kelvane::swd5 {

namespace {

const std::string kOutsideBattle = "物品添加的时机为战斗开始后到结算经验前";
const std::string kSpoilsElsewhere = "战斗物品列表已不在修改器的存放区，请重新点击“物品添加”";

std::vector<CodeEntry> PotEntries(const std::vector<CreatureRecord>& records) {
    std::vector<CodeEntry> entries;
    for (const CreatureRecord& record : records)
        entries.push_back({record.code, ShownName(record)});
    return entries;
}

const CodeEntry* FindCode(const std::vector<CodeEntry>& entries, std::int32_t code) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [code](const CodeEntry& entry) { return entry.code == code; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

ItemGrid::ItemGrid(ui::Form& form, const Session& session, ItemsVariant variant, const TrainerHost& host,
                   std::function<void()> playOnSound)
    : form_(form), session_(session), playOnSound_(std::move(playOnSound)), variant_(variant),
      learning_(form, session.edition, variant_, host),
      creatures_(ParseCodeList(session.edition.creatureList)) {
    creatureRecordEntries_ = PotEntries(learning_.potRecords());
    if (variant_.magicItemHead != 0)
        magic_.emplace(form_, session_, variant_.magicItemHead, ParseCodeList(variant_.magicItemNames));
    FillPicks(Picks::Items);
    form_.OnClick(kTakeSpoils, [this] { TakeSpoils(); });
    form_.OnClick(kReadInventory, [this] {
        ShowInventory();
        playOnSound_();
    });
    for (const SpoilsReward& reward : variant_.rewards)
        form_.OnChange(reward.box, [this, reward] { WriteReward(reward.box, reward.offset); });
    if (variant_.creaturePot != 0) {
        form_.OnClick(kPotButton, [this] {
            ShowCreaturePot();
            playOnSound_();
        });
    }
    if (magic_) {
        form_.OnClick(kMagicButton, [this] {
            EnterMode(Mode::MagicItems);
            playOnSound_();
        });
    }
    form_.OnClick(kItemsButton, [this] {
        FillPicks(Picks::Items);
        playOnSound_();
    });
    form_.OnClick(kCreaturesButton, [this] {
        FillPicks(Picks::Creatures);
        playOnSound_();
    });
    form_.OnClick(kPickSearch, [this] {
        lastHit_ = SearchListRows(form_, kPickList, form_.Text(kPickSearchText), lastHit_);
        playOnSound_();
    });
    form_.OnMouseUp(kPickList, [this] { AddSelected(); });
    form_.OnCellEdit(kItemGrid, [this](int row, int column) { EditCell(row, column); });
    form_.OnChange(kQuantityBox, [this] { QuantityChanged(); });
    form_.OnClick(kSetSelected, [this] { SetSelected(); });
    form_.OnClick(kSetOwned, [this] { SetOwned(); });
    form_.OnClick(kSetAll, [this] { FillAll(); });
    form_.OnClick(kImportRecords, [this] { ImportRecords(); });
    form_.OnClick(kExportRecords, [this] { learning_.Export(); });
}

void ItemGrid::TabShown() {
    if (mode_ == Mode::None && session_.game.open())
        ShowInventory();
}

// A search goes on from the top of the new rows. The "活物" button stays
// pressed while the list holds the creatures.
void ItemGrid::FillPicks(Picks picks) {
    picks_ = picks;
    lastHit_ = 0;
    form_.SetChecked(kCreaturesButton, picks == Picks::Creatures);
    form_.ClearRows(kPickList);
    for (const CodeEntry& entry : PickEntries())
        form_.AddRow(kPickList, {entry.name});
}

const std::vector<CodeEntry>& ItemGrid::PickEntries() const {
    switch (picks_) {
    case Picks::Creatures:
        return creatures_;
    case Picks::CreatureRecords:
        return creatureRecordEntries_;
    case Picks::Items:
        break;
    }
    return learning_.items();
}

// The pick list is filled again only where it shows what changed, so that
// a list the player is picking from keeps its rows.
void ItemGrid::RecordsLearned(Picks changed) {
    creatureRecordEntries_ = PotEntries(learning_.potRecords());
    if (picks_ == changed)
        FillPicks(picks_);
}

void ItemGrid::ImportRecords() {
    if (!learning_.Import())
        return;
    creatureRecordEntries_ = PotEntries(learning_.potRecords());
    FillPicks(picks_);
}

// A pick-list row whose code only an imported file named: an item code, or
// a code of the creature table's row that came only from an import.
bool ItemGrid::ImportedOnlyPick(std::size_t row) const {
    switch (picks_) {
    case Picks::Items:
        return learning_.ImportedOnly(PickEntries().at(row).code);
    case Picks::CreatureRecords:
        return learning_.potRecords().at(row).imported;
    case Picks::Creatures:
        break;
    }
    return false;
}

// Items and creatures have codes of their own, so a spoils entry read back
// from the game finds its name in either list.
std::string ItemGrid::SpoilsName(std::int32_t code) const {
    for (const std::vector<CodeEntry>* entries : {&learning_.items(), &creatures_}) {
        if (const CodeEntry* entry = FindCode(*entries, code))
            return entry->name;
    }
    return "未知物品" + std::to_string(code);
}

std::int32_t ItemGrid::Quantity() const {
    return NumberFromText(form_.Text(kQuantityBox));
}

// Where the edition clamps the quantity, the box is put right first; the
// captions show the number the buttons write.
void ItemGrid::QuantityChanged() {
    if (variant_.clampQuantity) {
        if (const std::optional<std::string> clamped = ClampedQuantityText(form_.Text(kQuantityBox)))
            form_.SetText(kQuantityBox, *clamped);
    }
    const std::string quantity = std::to_string(Quantity());
    form_.SetText(kSetSelected, "选中=" + quantity);
    form_.SetText(kSetOwned, "拥有=" + quantity);
    form_.SetText(kSetAll, "全部=" + quantity);
}

void ItemGrid::WriteReward(int box, std::uint32_t offset) {
    session_.game.WriteInt32(session_.addresses.spoilsVector + offset, NumberFromText(form_.Text(box)));
}

void ItemGrid::ClearGrid() {
    form_.ClearRows(kItemGrid);
    rows_.clear();
}

void ItemGrid::AddRow(const Row& row) {
    rows_.push_back(row);
    form_.AddRow(kItemGrid, {std::to_string(rows_.size()), row.name, row.count});
}

void ItemGrid::SetCount(int row, std::int32_t count) {
    rows_[static_cast<std::size_t>(row)].count = std::to_string(count);
    form_.SetCell(kItemGrid, row, kCountColumn, std::to_string(count));
}

// Each mode enables what works in it: the pick list fills the spoils and
// the creature pot, "全部" only the spoils.
void ItemGrid::EnterMode(Mode mode) {
    mode_ = mode;
    form_.SetEnabled(kPickList, mode == Mode::Spoils || mode == Mode::CreaturePot);
    form_.SetEnabled(kSetAll, mode == Mode::Spoils);
    form_.SetEnabled(kItemGrid, true);
    if (variant_.picksOnlyForSpoils) {
        form_.SetEnabled(kItemsButton, mode == Mode::Spoils);
        form_.SetEnabled(kCreaturesButton, mode == Mode::Spoils);
    }
    if (magic_) {
        if (mode == Mode::MagicItems)
            magic_->Show();
        else
            magic_->Hide();
    }
}

void ItemGrid::ShowInventory() {
    EnterMode(Mode::Inventory);
    LoadInventory();
}

void ItemGrid::ShowCreaturePot() {
    EnterMode(Mode::CreaturePot);
    LoadCreaturePot();
    if (picks_ != Picks::CreatureRecords)
        FillPicks(Picks::CreatureRecords);
}

void ItemGrid::LoadCreaturePot() {
    ClearGrid();
    if (!session_.game.open())
        return;
    if (const std::optional<CreaturePot> pot = ReadCreaturePot(session_.game, variant_.creaturePot)) {
        for (const PotCreature& creature : pot->creatures)
            AddRow({creature.code, creature.record, creature.name, std::to_string(creature.count)});
        if (learning_.FromPot(session_.game, *pot))
            RecordsLearned(Picks::CreatureRecords);
    }
}

void ItemGrid::LoadInventory() {
    ClearGrid();
    const GameSession& game = session_.game;
    const std::vector<Address> objects = InventoryObjects(game, session_.addresses.inventoryVector);
    for (Address object : objects) {
        AddRow({game.ReadInt32(object + kItemCode), object,
                ConvertChineseText(game.ReadRegionText(object + kItemName),
                                   ChineseConversion::Big5ToSimplifiedGbk),
                std::to_string(game.ReadInt32(object + kItemCount))});
    }
    if (learning_.FromInventory(game, objects))
        RecordsLearned(Picks::Items);
}

// The list is handed to the trainer's area in one write, so the game never
// sees it half moved.
void ItemGrid::TakeSpoils() {
    if (!session_.InBattle()) {
        form_.ShowMessage(kOutsideBattle, "注意！");
        return;
    }
    const AddressSet& at = session_.addresses;
    if (!session_.game.WriteBytes(at.spoilsVector,
                                  TakeOverBytes(at.spoilsArea, session_.edition.spoilsCapacity))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return;
    }
    EnterMode(Mode::Spoils);
    ClearGrid();
    for (const SpoilsReward& reward : variant_.rewards)
        form_.SetText(reward.box, std::to_string(session_.game.ReadInt32(at.spoilsVector + reward.offset)));
    playOnSound_();
}

// The spoils may be written only while the battle that handed them to the
// trainer runs and the list still lies in the trainer's area: once the game
// has made a list of its own, entries written into the area would be lost,
// and moving the list's end would tear the game's list.
std::optional<OwnedSpoils> ItemGrid::WritableSpoils() {
    if (!session_.InBattle()) {
        form_.ShowMessage(kOutsideBattle, "注意！");
        return std::nullopt;
    }
    const AddressSet& at = session_.addresses;
    std::optional<OwnedSpoils> spoils =
        ReadOwnedSpoils(session_.game, at.spoilsVector, at.spoilsArea, session_.edition.spoilsCapacity);
    if (!spoils)
        form_.ShowMessage(kSpoilsElsewhere, "注意");
    return spoils;
}

bool ItemGrid::Shows(const std::vector<SpoilsEntry>& entries) const {
    return std::equal(rows_.begin(), rows_.end(), entries.begin(), entries.end(),
                      [](const Row& row, const SpoilsEntry& entry) { return row.code == entry.code; });
}

void ItemGrid::LoadSpoils(const std::vector<SpoilsEntry>& entries) {
    ClearGrid();
    for (const SpoilsEntry& entry : entries)
        AddRow({entry.code, 0, SpoilsName(entry.code), std::to_string(entry.count)});
}

// The entries go in first and the end moves past them last, and only once
// they are written: the game never takes an entry that is not there.
bool ItemGrid::WriteEntries(std::uint32_t first, const std::vector<SpoilsEntry>& entries,
                            std::uint32_t newCount) {
    const GameSession& game = session_.game;
    const AddressSet& at = session_.addresses;
    if (!entries.empty() && !game.WriteBytes(at.spoilsArea + kSpoilsEntrySize * first, EntryBytes(entries))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return false;
    }
    const auto end = static_cast<std::int32_t>(at.spoilsArea + kSpoilsEntrySize * newCount);
    if (!game.WriteInt32(at.spoilsVector + 4, end)) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return false;
    }
    return true;
}

// What the user types into a number or a name, or into a count that is not
// written, is put back: the grid shows the game.
void ItemGrid::EditCell(int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return;
    if (column == kCountColumn && mode_ != Mode::None && mode_ != Mode::MagicItems && session_.game.open()) {
        const std::int32_t count = NumberFromText(form_.Cell(kItemGrid, row, column));
        if (WriteRowCount(row, count))
            return;
    }
    if (static_cast<std::size_t>(row) >= rows_.size())
        return; // the grid was loaded again
    const Row& shown = rows_[static_cast<std::size_t>(row)];
    const std::string cells[] = {std::to_string(row + 1), shown.name, shown.count};
    if (column >= 0 && column < static_cast<int>(std::size(cells)))
        form_.SetCell(kItemGrid, row, column, cells[column]);
}

// Only into the entry or item object the row was read from: where the game
// has changed its list since, the grid is loaded again and nothing written,
// since the row may now stand for another item.
bool ItemGrid::WriteRowCount(int row, std::int32_t count) {
    if (mode_ == Mode::CreaturePot)
        return WritePotCount(row, count);
    const GameSession& game = session_.game;
    const auto index = static_cast<std::size_t>(row);
    if (mode_ == Mode::Spoils) {
        const std::optional<OwnedSpoils> spoils = WritableSpoils();
        if (!spoils)
            return false;
        if (!Shows(spoils->entries)) {
            LoadSpoils(spoils->entries);
            return false;
        }
        const Address entry = session_.addresses.spoilsArea + kSpoilsEntrySize * static_cast<Address>(row);
        if (!game.WriteInt32(entry + 4, count))
            return false;
        SetCount(row, count);
        return true;
    }
    const std::vector<Address> objects = InventoryObjects(game, session_.addresses.inventoryVector);
    const bool current = objects.size() == rows_.size() && index < objects.size() &&
                         objects[index] == rows_[index].object &&
                         game.ReadInt32(objects[index] + kItemCode) == rows_[index].code;
    if (!current) {
        LoadInventory();
        return false;
    }
    if (!game.WriteInt32(objects[index] + kItemCount, count))
        return false;
    SetCount(row, count);
    return true;
}

// Only into the record the row was read from, as for the inventory.
bool ItemGrid::WritePotCount(int row, std::int32_t count) {
    const std::optional<CreaturePot> pot = ReadCreaturePot(session_.game, variant_.creaturePot);
    const auto index = static_cast<std::size_t>(row);
    const bool current = pot && pot->creatures.size() == rows_.size() && index < rows_.size() &&
                         pot->creatures[index].record == rows_[index].object &&
                         pot->creatures[index].code == rows_[index].code;
    if (!current) {
        LoadCreaturePot();
        return false;
    }
    if (!session_.game.WriteInt32(rows_[index].object + kCreatureCount, count))
        return false;
    SetCount(row, count);
    return true;
}

void ItemGrid::SetSelected() {
    const std::vector<int> selected = form_.SelectedRows(kItemGrid);
    if (!selected.empty() && mode_ != Mode::None && mode_ != Mode::MagicItems && session_.game.open())
        WriteRowCount(selected.front(), Quantity());
    playOnSound_();
}

// Every entry or item the game holds now: the grid is loaded from the game
// first, so each count shown is the one written.
void ItemGrid::SetOwned() {
    const std::int32_t count = Quantity();
    const GameSession& game = session_.game;
    if (mode_ == Mode::Spoils) {
        if (const std::optional<OwnedSpoils> spoils = WritableSpoils()) {
            LoadSpoils(spoils->entries);
            for (std::size_t entry = 0; entry < spoils->entries.size(); ++entry) {
                const Address at =
                    session_.addresses.spoilsArea + kSpoilsEntrySize * static_cast<Address>(entry) + 4;
                if (game.WriteInt32(at, count))
                    SetCount(static_cast<int>(entry), count);
            }
        }
    } else if ((mode_ == Mode::Inventory || mode_ == Mode::CreaturePot) && game.open()) {
        if (mode_ == Mode::Inventory)
            LoadInventory();
        else
            LoadCreaturePot();
        // An item object and a creature record keep their count at one offset.
        static_assert(kItemCount == kCreatureCount);
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (game.WriteInt32(rows_[row].object + kItemCount, count))
                SetCount(static_cast<int>(row), count);
        }
    }
    playOnSound_();
}

// Every pick-list row becomes an entry, as many as the area holds; a code
// only an imported file named is left out, since "all" cannot ask about each.
void ItemGrid::FillAll() {
    if (mode_ == Mode::Spoils) {
        if (const std::optional<OwnedSpoils> spoils = WritableSpoils()) {
            std::vector<CodeEntry> picks;
            for (std::size_t row = 0; row < PickEntries().size(); ++row) {
                if (!ImportedOnlyPick(row))
                    picks.push_back(PickEntries()[row]);
            }
            const std::size_t written = std::min(picks.size(), static_cast<std::size_t>(spoils->room));
            std::vector<SpoilsEntry> entries;
            for (std::size_t row = 0; row < written; ++row)
                entries.push_back({picks[row].code, Quantity()});
            if (WriteEntries(0, entries, static_cast<std::uint32_t>(written))) {
                ClearGrid();
                for (std::size_t row = 0; row < written; ++row)
                    AddRow({picks[row].code, 0, picks[row].name, std::to_string(entries[row].count)});
            }
        }
    }
    playOnSound_();
}

// The selected rows in order, after the entries the list holds now, as far
// as its room reaches; the rest are left out.
void ItemGrid::AddSelected() {
    const std::vector<int> selected = form_.SelectedRows(kPickList);
    if (mode_ == Mode::Spoils && !selected.empty() && session_.game.open()) {
        if (const std::optional<OwnedSpoils> spoils = WritableSpoils()) {
            if (!Shows(spoils->entries))
                LoadSpoils(spoils->entries);
            const std::size_t held = spoils->entries.size();
            const std::size_t added =
                std::min(selected.size(), static_cast<std::size_t>(spoils->room) - held);
            std::vector<Row> rows;
            std::vector<SpoilsEntry> entries;
            bool imported = false;
            for (std::size_t pick = 0; pick < added; ++pick) {
                const CodeEntry& entry = PickEntries().at(static_cast<std::size_t>(selected[pick]));
                rows.push_back({entry.code, 0, entry.name, std::to_string(Quantity())});
                entries.push_back({entry.code, Quantity()});
                imported = imported || ImportedOnlyPick(static_cast<std::size_t>(selected[pick]));
            }
            if (!ConfirmImportedBuild(form_, imported))
                return;
            if (!entries.empty() && WriteEntries(static_cast<std::uint32_t>(held), entries,
                                                 static_cast<std::uint32_t>(held + added))) {
                std::vector<std::string> names;
                for (const Row& row : rows) {
                    AddRow(row);
                    names.push_back(row.name);
                }
                NameAdded(form_, names);
            }
        }
    } else if (mode_ == Mode::CreaturePot && !selected.empty() && session_.game.open()) {
        AddToPot(selected);
    }
    playOnSound_();
}

// Only the creature table's rows are built into the pot; the grid then
// shows the pot as the game holds it.
void ItemGrid::AddToPot(const std::vector<int>& selected) {
    if (picks_ != Picks::CreatureRecords)
        return;
    std::vector<const CreatureRecord*> creatures;
    bool imported = false;
    for (int row : selected) {
        creatures.push_back(&learning_.potRecords().at(static_cast<std::size_t>(row)));
        imported = imported || creatures.back()->imported;
    }
    if (!ConfirmImportedBuild(form_, imported))
        return;
    const PotAddOutcome outcome =
        AddToCreaturePot(session_.game, variant_.creaturePot, creatures, Quantity());
    learning_.PotFilled(session_.game, outcome.first, outcome.added);
    std::vector<std::string> names;
    for (std::size_t added = 0; added < outcome.added && added < creatures.size(); ++added)
        names.push_back(creatures[added]->name);
    NameAdded(form_, names);
    if (const std::string notice = PotAddNotice(outcome); !notice.empty())
        form_.ShowMessage(notice, "注意");
    LoadCreaturePot();
}

} // namespace kelvane::swd5
