#include "trainers/swd3/Swd3Inventory.h"

#include "launcher/PromptSound.h"
#include "launcher/TableText.h"
#include "memory/HexText.h"
#include "text/ChineseText.h"
#include "trainers/GameList.h"
#include "trainers/MayBuild.h"
#include "trainers/swd3/ListNodes.h"
#include "trainers/swd3/Swd3Window.h"

#include <algorithm>

namespace kelvane::swd3 {

namespace {

struct ModeSpec {
    Address GameAddresses::*list;
    const char* valueCaptions[2];
    bool itemList; // names from the nodes where the edition reads them; else from the RecordTable
    std::uint32_t firstValue;
};

const ModeSpec kModes[5] = {
    {&GameAddresses::ownedItemList, {" 整理", "未整理"}, true, kNodeFirstCount},
    {&GameAddresses::ownedItemList, {" 整理", "未整理"}, true, kNodeFirstCount},
    {&GameAddresses::categoryList, {" 整理", "未整理"}, true, kNodeFirstCount},
    {&GameAddresses::magicItemList, {" 次数", "百分比"}, false, kNodeFirstValue},
    {&GameAddresses::weaponList, {" 次数", "百分比"}, false, kNodeFirstValue},
};

const ModeSpec& Spec(GridMode mode) {
    return kModes[static_cast<int>(mode) - 1];
}

constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kFirstValueColumn = 3;
constexpr int kSecondValueColumn = 4;
constexpr std::int32_t kMaxItemCount = 99;

// A node's name as the game wrote it: BIG5 in its name field, at most 31
// bytes before the zero.
std::string NodeName(const GameSession& game, Address node) {
    const Bytes field = game.ReadBytes(node + kNodeName, kNodeRecordValues - kNodeName);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return ConvertChineseText(std::string(field.begin(), end), ChineseConversion::Big5ToGbk);
}

} // namespace

Inventory::Inventory(ui::Form& form, const Session& session, const std::vector<Swd3Record>& items,
                     WalkLearner learn)
    : form_(form), session_(session), learn_(std::move(learn)), pickList_(form, kItemPickList, items) {
    pickList_.Fill();
    form_.SetEnabled(kItemPickList, false);
    form_.SetChecked(kFirstModeButton + static_cast<int>(mode_) - 1, true);
    for (int mode = 1; mode <= 5; ++mode)
        form_.OnClick(kFirstModeButton + mode - 1, [this, mode] { Load(static_cast<GridMode>(mode)); });
    form_.OnClick(kItemsButton, [this] { pickList_.Fill(); });
    form_.OnClick(kItemSearch, [this] {
        pickList_.Search(form_.Text(kItemSearchText));
        PlayPromptSound(form_, PromptSound::On);
    });
    form_.OnMouseUp(kItemPickList, [this] { AddSelected(); });
    form_.OnCellEdit(kGrid, [this](int row, int column) { EditCell(row, column); });
    form_.OnChange(kQuantityBox, [this] { QuantityChanged(); });
    form_.OnClick(kSetSelected, [this] { SetSelected(); });
    form_.OnClick(kSetAll, [this] { SetAll(); });
    form_.OnClick(kEmptyItems, [this] { EmptyOwnedItems(); });
}

Address Inventory::ListHead() const {
    return session_.addresses.*Spec(mode_).list;
}

std::uint32_t Inventory::ValueOffset(int column) const {
    return Spec(mode_).firstValue + (column == kSecondValueColumn ? 2u : 0u);
}

bool Inventory::FirstCountChosen() const {
    return form_.Checked(kFirstCountRadio);
}

void Inventory::Load(GridMode mode) {
    Show(mode);
    PlayPromptSound(form_, PromptSound::On);
}

// After an act was taken back the pick list marks only what the game's list
// holds now: the mark of an item taken back out would keep it from being
// added again.
void Inventory::ShowGame() {
    pickList_.ClearMarks();
    Show(mode_);
}

void Inventory::Show(GridMode mode) {
    const Edition& edition = session_.edition;
    mode_ = mode;
    const ModeSpec& spec = Spec(mode);
    if (mode == GridMode::AddItems && edition.addModeRefillsPicks)
        pickList_.Fill();
    form_.SetColumnCaption(kGrid, kNameColumn, edition.nameCaptions[static_cast<std::size_t>(mode) - 1]);
    form_.SetColumnCaption(kGrid, kFirstValueColumn, spec.valueCaptions[0]);
    form_.SetColumnCaption(kGrid, kSecondValueColumn, spec.valueCaptions[1]);
    for (int button = 1; button <= 5; ++button)
        form_.SetChecked(kFirstModeButton + button - 1, button == static_cast<int>(mode));
    form_.SetEnabled(kGrid, true);
    form_.SetEnabled(kSetSelected, true);
    form_.SetEnabled(kSetAll, true);
    form_.SetEnabled(kItemPickList, mode == GridMode::AddItems);
    form_.ClearRows(kGrid);
    shown_.clear();

    const GameSession& game = session_.game;
    const ListWalk walk = WalkListFrom(game, ListHead(), edition.maxGridRows);
    if (spec.list == &GameAddresses::ownedItemList && learn_ && learn_(game, walk))
        pickList_.Refill();
    Address previous = ListHead();
    for (Address node : walk.nodes) {
        const RowIdentity link{previous, Int32Bytes(static_cast<std::int32_t>(node))};
        previous = node;
        const RowIdentity coded = ReadRowIdentity(game, node + kNodeCode, 2);
        const std::int32_t code = game.ReadInt16(node + kNodeCode);
        const int pickRow = pickList_.Lookup(code);
        std::string name;
        if (spec.itemList && edition.namesFromNodes)
            name = NodeName(game, node);
        else
            name = pickRow >= 0 ? ShownName(pickList_.RecordAt(pickRow)) : edition.otherItem;
        if (mode == GridMode::AddItems && pickRow >= 0)
            pickList_.Mark(pickRow);
        std::array<std::string, 3> cells{std::to_string(shown_.size() + 1), std::to_string(code), name};
        form_.AddRow(kGrid, {cells[0], cells[1], cells[2],
                             std::to_string(game.ReadInt16(node + spec.firstValue)),
                             std::to_string(game.ReadInt16(node + spec.firstValue + 2))});
        shown_.push_back({std::move(cells), node, {link, coded}});
    }
}

bool Inventory::GridShowsList(Address head) const {
    const ListWalk walk = WalkListFrom(session_.game, head, kMaxListNodes);
    if (!walk.complete || walk.nodes.size() != shown_.size())
        return false;
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (walk.nodes[row] != shown_[row].node || !StillShows(session_.game, shown_[row].identity))
            return false;
    }
    return true;
}

// A row number says nothing once the game has changed its list: it may have
// reordered the nodes, or put another in a dropped one's place, the count
// unchanged. Whatever changed, nothing is written through the rows.
bool Inventory::RowsStillHold() {
    if (GridShowsList(ListHead()))
        return true;
    ShowListChanged(form_, [this] { Show(mode_); });
    return false;
}

// A typed value goes into the node its row showed. Where the edition writes
// no cells, a typed count stays in the grid only.
void Inventory::EditCell(int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
        return;
    const ShownRow& shown = shown_[static_cast<std::size_t>(row)];
    if (column < kFirstValueColumn) {
        form_.SetCell(kGrid, row, column, shown.cells[static_cast<std::size_t>(column)]);
        return;
    }
    if (!session_.game.open() || !session_.edition.writesCells)
        return;
    if (!RowsStillHold())
        return;
    const Address node = shown.node;
    form_.SetText(kItemSearchText, IntToHex(static_cast<std::int32_t>(node), false));
    std::int32_t value = NumberFromText(form_.Cell(kGrid, row, column));
    if (Spec(mode_).firstValue == kNodeFirstCount)
        value = std::min(value, kMaxItemCount);
    value = std::max(value, 0);
    session_.game.WriteInt16(node + ValueOffset(column), value);
    form_.SetCell(kGrid, row, column, std::to_string(value));
}

void Inventory::QuantityChanged() {
    const std::int32_t quantity = NumberFromText(form_.Text(kQuantityBox));
    if (quantity < 0) {
        form_.SetText(kQuantityBox, "0");
        return;
    }
    if (mode_ == GridMode::AddItems && quantity > kMaxItemCount) {
        form_.SetText(kQuantityBox, "99");
        return;
    }
    const std::string text = form_.Text(kQuantityBox);
    form_.SetText(kSetSelected, "选中＝" + text);
    form_.SetText(kSetAll, "拥有＝" + text);
}

// Like an edit, the quantity buttons write into the nodes the grid's rows
// show, so a grid the game has changed since it was loaded is shown again
// and nothing written.
std::optional<Inventory::QuantityWrite> Inventory::QuantityToWrite() {
    if (!session_.game.open())
        return std::nullopt;
    if (!RowsStillHold())
        return std::nullopt;
    return QuantityWrite{FirstCountChosen() ? kFirstValueColumn : kSecondValueColumn,
                         NumberFromText(form_.Text(kQuantityBox))};
}

void Inventory::WriteQuantity(const QuantityWrite& write, int row, Address node) {
    session_.game.WriteInt16(node + ValueOffset(write.column), write.quantity);
    form_.SetCell(kGrid, row, write.column, std::to_string(write.quantity));
}

void Inventory::SetSelected() {
    const std::vector<int> rows = form_.SelectedRows(kGrid);
    if (rows.empty())
        return;
    const std::optional<QuantityWrite> write = QuantityToWrite();
    if (!write)
        return;
    const auto row = static_cast<std::size_t>(rows.front());
    if (row < shown_.size())
        WriteQuantity(*write, rows.front(), shown_[row].node);
    PlayPromptSound(form_, PromptSound::On);
}

void Inventory::SetAll() {
    const std::optional<QuantityWrite> write = QuantityToWrite();
    if (!write)
        return;
    for (std::size_t row = 0; row < shown_.size(); ++row)
        WriteQuantity(*write, static_cast<int>(row), shown_[row].node);
    PlayPromptSound(form_, PromptSound::On);
}

void Inventory::AddSelected() {
    if (!session_.game.found()) {
        form_.ShowMessage("游戏没有运行", "注意");
        return;
    }
    if (!session_.game.open() || session_.itemSlotBase == 0)
        return;
    // Taken by code before a reload, which in some editions refills the
    // pick list and so clears what the player chose, and may learn a record,
    // after which a row stands for another one.
    const std::vector<int> picked = pickList_.PickedCodes();
    if (!GridShowsList(session_.addresses.ownedItemList))
        Load(GridMode::AddItems);
    const int most = session_.edition.maxItemRows;
    if (most > 0 && static_cast<int>(picked.size()) > most) {
        form_.ShowMessage(session_.edition.tooManyItems, "注意");
        return;
    }
    ImportedWriteConsent consent(form_);
        pickList_.AddPicked(picked, [this, &consent](const Swd3Record& record) { return AddOne(record, consent); });
    PlayPromptSound(form_, PromptSound::On);
}

// The node's contents (and block headers where the game's heap has them) go
// in first, the link from the last node last, so the game never walks into a
// half-built node; a node that could not be written whole is not linked.
Inventory::Added Inventory::AddOne(const Swd3Record& record, ImportedWriteConsent& consent) {
    for (int row = 0; row < form_.RowCount(kGrid); ++row) {
        if (form_.Cell(kGrid, row, kCodeColumn) == std::to_string(record.code)) {
            for (int selected : form_.SelectedRows(kGrid))
                form_.SelectRow(kGrid, selected, false);
            form_.SelectRow(kGrid, row, true);
            form_.ScrollToRow(kGrid, row);
            return Added::Skipped;
        }
    }
    if (!MayBuild(form_, record, consent))
        return Added::Skipped;
    const GameSession& game = session_.game;
    const Address head = session_.addresses.ownedItemList;
    // A walk that ended at a pointer it could not read may have stopped in
    // the middle: linking there would cut off the nodes after it.
    const ListWalk list = WalkListFrom(game, head, kMaxListNodes);
    if (!list.ReachedRealEnd()) {
        form_.ShowMessage("游戏的物品列表正在变化，没有添加，请稍后再试", "注意");
        return Added::Stop;
    }
    const Edition& edition = session_.edition;
    const Address previous = list.nodes.empty() ? head : list.nodes.back();
    const std::optional<Address> free =
        list.nodes.empty() ? std::optional<Address>(session_.itemSlotBase)
                           : SlotInArea(edition.itemSlots, session_.itemSlotBase, list.nodes, nextItemSlot_);
    if (!free) {
        if (edition.itemSlots.fullMessage.empty())
            return Added::Stop;
        form_.ShowMessage(edition.itemSlots.fullMessage, "注意");
        return Added::Skipped;
    }
    const Address slot = *free;

    const bool firstCount = FirstCountChosen();
    const std::int32_t quantity = NumberFromText(form_.Text(kQuantityBox));
    NodeContents node;
    node.code = record.code;
    node.count = quantity;
    node.countOffset = firstCount ? kNodeFirstCount : kNodeSecondCount;
    node.big5Name = ConvertChineseText(FittedName(record.name, kNodeNameBytes), ChineseConversion::GbkToBig5);
    node.values = *record.values;
    node.namePointerOffset = edition.textPointer;
    node.namePointer = edition.itemHeapBlocks ? slot - kSmallBlockData : slot + kNodeName;
    if (!ApplyWrites(game, NodeWrites(slot, node))) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }
    WritePlan links;
    if (edition.itemHeapBlocks) {
        const Address previousHeader = previous - 0x20;
        const HeapBlockLink link{previousHeader, game.ReadInt32(previousHeader), !list.nodes.empty()};
        links = HeapBlockWrites(slot, link);
    }
    links.push_back({previous, Int32Bytes(static_cast<std::int32_t>(slot))});
    if (!ApplyWrites(game, links)) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }

    const std::string count = std::to_string(quantity);
    std::array<std::string, 3> cells{std::to_string(form_.RowCount(kGrid) + 1), std::to_string(record.code),
                                     ShownName(record)};
    form_.AddRow(kGrid, {cells[0], cells[1], cells[2], firstCount ? count : "0", firstCount ? "0" : count});
    shown_.push_back({std::move(cells),
                      slot,
                      {{previous, Int32Bytes(static_cast<std::int32_t>(slot))}, {slot + kNodeCode, Int16Bytes(record.code)}}});
    pickList_.Mark(pickList_.Lookup(record.code));
    if (edition.itemHeapBlocks)
        form_.SetText(kItemSearchText, IntToHex(static_cast<std::int32_t>(slot - 0x50), false));
    if (edition.itemSlots.remembered)
        nextItemSlot_ = slot + edition.itemSlots.stride;
    return Added::Yes;
}

// The nodes the trainer built stay where they are, and so does the next slot:
// the game may still hold a node there until it loads the save.
void Inventory::EmptyOwnedItems() {
    if (session_.game.open())
        session_.game.WriteInt32(session_.addresses.ownedItemList, 0);
    PlayPromptSound(form_, PromptSound::On);
}

} // namespace kelvane::swd3
