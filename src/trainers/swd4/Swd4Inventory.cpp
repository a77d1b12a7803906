#include "trainers/swd4/Swd4Inventory.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "trainers/MayBuild.h"
#include "trainers/WritePlan.h"
#include "trainers/swd4/ItemLists.h"
#include "trainers/swd4/Sound.h"
#include "trainers/swd4/Swd4Window.h"

#include <algorithm>
#include <set>

namespace kelvane::swd4 {

namespace {

constexpr std::size_t kCodeColumn = 1;
constexpr int kFirstCountColumn = 3;
constexpr int kSecondCountColumn = 4;

bool IsMagicMode(int mode) {
    return mode >= kFirstMagicMode && mode < kTreasureMode;
}

bool IsCountColumn(int column) {
    return column == kFirstCountColumn || column == kSecondCountColumn;
}

std::string Int16Text(std::int32_t value) {
    return std::to_string(static_cast<std::int16_t>(value));
}

} // namespace

Inventory::Inventory(ui::Form& form, const Session& session, const RecordTables& tables, WalkLearner learn)
    : form_(form), session_(session), tables_(tables), learn_(std::move(learn)),
      picks_(form, kPickList, tables) {
    const auto& modes = session_.edition.itemModes;
    form_.SetItems(kItemMode, std::vector<std::string>(modes.begin(), modes.end()));
    form_.SetSelection(kItemMode, kOwnedMode);
    picks_.Fill(TableKind::Item);
    for (int control : {kPickList, kItemsButton, kCreaturesButton})
        form_.SetEnabled(control, false);
    form_.OnSelect(kItemMode, [this] { ModeChosen(); });
    form_.OnClick(kItemsButton, [this] {
        picks_.Fill(TableKind::Item);
        PlaySound(form_, PromptSound::On);
    });
    form_.OnClick(kCreaturesButton, [this] {
        picks_.Fill(TableKind::Living);
        PlaySound(form_, PromptSound::On);
    });
    form_.OnClick(kPickSearch, [this] {
        picks_.Search(form_.Text(kPickSearchText));
        PlaySound(form_, PromptSound::On);
    });
    form_.OnMouseUp(kPickList, [this] { AddSelected(); });
    form_.OnCellEdit(kItemGrid, [this](int row, int column) { EditCell(row, column); });
    form_.OnChange(kFirstCountBox, [this] { form_.SetText(kOwnAll, "拥有＝" + form_.Text(kFirstCountBox)); });
    form_.OnClick(kOwnAll, [this] { OwnAll(); });
    form_.OnClick(kDumpButton, [this] { Dump(); });
}

void Inventory::TabShown() {
    if (session_.game.open())
        ShowsChosenMode();
}

int Inventory::ChosenMode() const {
    return std::max(form_.Selection(kItemMode), 0);
}

// A mode chosen while the game could not be read was not shown then: the
// grid, the pick list and the adds still follow the mode before it. Only
// while the grid shows the list the box names may anything be written.
bool Inventory::ShowsChosenMode() {
    if (listShown_ && mode_ == ChosenMode())
        return true;
    Show(ChosenMode());
    return false;
}

void Inventory::RecordsChanged() {
    picks_.Fill(picks_.kind());
}

void Inventory::Learn(const ListWalk& walk) {
    if (learn_ && learn_(session_.game, walk))
        picks_.Fill(picks_.kind());
}

void Inventory::ModeChosen() {
    const int mode = form_.Selection(kItemMode);
    if (mode >= 0 && session_.game.open())
        Show(mode);
    PlaySound(form_, PromptSound::On);
}

// The pick list holds what the mode adds from first: items for the item
// lists, magic for the magic lists. A mode whose list is not read only
// empties the grid.
void Inventory::Show(int mode) {
    mode_ = mode;
    listShown_ = true;
    if (!ListIsRead(session_.edition, mode)) {
        for (int control : {kPickList, kItemsButton, kCreaturesButton})
            form_.SetEnabled(control, false);
        LoadGrid();
        return;
    }
    const bool magic = IsMagicMode(mode);
    if (mode != kTreasureMode) {
        const TableKind kind = magic ? TableKind::Magic : TableKind::Item;
        if (picks_.kind() != kind)
            picks_.Fill(kind);
    }
    form_.SetEnabled(kPickList, AddsTo());
    form_.SetEnabled(kItemsButton, mode == kAddMode || (magic && session_.edition.itemsIntoMagicLists));
    form_.SetEnabled(kCreaturesButton, mode == kAddMode);
    LoadGrid();
}

bool Inventory::AddsTo() const {
    return mode_ == kAddMode || IsMagicMode(mode_);
}

void Inventory::AddRow(const Row& cells) {
    form_.AddRow(kItemGrid, std::vector<std::string>(cells.begin(), cells.end()));
    rows_.push_back(cells);
}

void Inventory::LoadGrid() {
    form_.ClearRows(kItemGrid);
    rows_.clear();
    // The 法宝 list's nodes hold only a code: it teaches nothing. A list
    // that is not read has an empty walk, which does not teach either.
    const ListWalk walk = ShownWalk(kMaxListNodes);
    if (mode_ != kTreasureMode)
        Learn(walk);
    for (Address node : walk.nodes) {
        const std::string number = std::to_string(rows_.size() + 1);
        AddRow(mode_ == kTreasureMode ? TreasureRow(node, number) : NodeRow(node, number));
    }
}

Inventory::Row Inventory::NodeRow(Address node, const std::string& number) const {
    const std::optional<NodeView> view = ReadNode(session_.game, node);
    if (!view)
        return {number, "", "", "", ""};
    return {number, std::to_string(view->code), view->name, std::to_string(view->firstCount),
            std::to_string(view->secondCount)};
}

// A 法宝 node holds only its item's code: the name comes from the item table.
Inventory::Row Inventory::TreasureRow(Address node, const std::string& number) const {
    const GameSession& game = session_.game;
    const TreasureListLayout& treasures = session_.edition.treasures;
    const std::int32_t code = game.ReadInt16(node + kTreasureCode);
    const Swd4Record* record = FindRecord(tables_.item, code);
    Row cells{number, std::to_string(code), record ? ShownName(*record) : "未知"};
    for (std::size_t value = 0; value < 2; ++value) {
        const Address at = node + treasures.values[value];
        cells[static_cast<std::size_t>(kFirstCountColumn) + value] =
            std::to_string(treasures.width == Width::Int32 ? game.ReadInt32(at) : game.ReadInt16(at));
    }
    return cells;
}

// The walk over the shown list's first nodes, the 法宝 list's only as far
// as the grid shows it.
ListWalk Inventory::ShownWalk(std::size_t most) const {
    const Edition& edition = session_.edition;
    if (mode_ == kTreasureMode) {
        most = std::min(most, static_cast<std::size_t>(edition.treasures.rows));
        return WalkListFrom(session_.game, TreasureHead(session_), most, TreasureListShape(edition));
    }
    if (!ListIsRead(edition, mode_))
        return {};
    return WalkListFrom(session_.game, ListHead(session_, mode_), most, ItemListShape(edition));
}

std::vector<Address> Inventory::ShownNodes(std::size_t most) const {
    return ShownWalk(most).nodes;
}

// The code a grid row shows for the node.
std::string Inventory::CodeText(Address node) const {
    if (mode_ == kTreasureMode)
        return std::to_string(session_.game.ReadInt16(node + kTreasureCode));
    const std::optional<NodeView> view = ReadNode(session_.game, node);
    return view ? std::to_string(view->code) : std::string();
}

// The game adds, removes and reorders nodes as it runs: the grid's rows
// stand for the list's nodes only while they match node for node by code,
// not merely in number.
std::optional<std::vector<Address>> Inventory::NodesOfRows() const {
    std::vector<Address> nodes = ShownNodes(kMaxListNodes);
    if (nodes.size() != rows_.size())
        return std::nullopt;
    for (std::size_t row = 0; row < nodes.size(); ++row) {
        if (CodeText(nodes[row]) != rows_[row][kCodeColumn])
            return std::nullopt;
    }
    return nodes;
}

bool Inventory::GridIsCurrent() const {
    return NodesOfRows().has_value();
}

// What the user types into the code or name, or into a count that cannot be
// written, is put back: the grid shows the game. A count typed into a grid
// that no longer matches the list, or that shows another mode than the box,
// is dropped, since its row may now be another node.
void Inventory::EditCell(int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return;
    if (IsCountColumn(column) && session_.game.open()) {
        if (!ShowsChosenMode())
            return;
        const std::optional<std::vector<Address>> nodes = NodesOfRows();
        if (!nodes) {
            LoadGrid();
            return;
        }
        const std::int32_t value = NumberFromText(form_.Cell(kItemGrid, row, column));
        if (const std::optional<std::string> written =
                WriteCount((*nodes)[static_cast<std::size_t>(row)], column, value))
            rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = *written;
    }
    const Row& shown = rows_[static_cast<std::size_t>(row)];
    if (column >= 0 && column < static_cast<int>(shown.size()))
        form_.SetCell(kItemGrid, row, column, shown[static_cast<std::size_t>(column)]);
}

// The count as the field now holds it, or nothing when the write failed.
std::optional<std::string> Inventory::WriteCount(Address node, int column, std::int32_t value) const {
    const GameSession& game = session_.game;
    const auto index = static_cast<std::size_t>(column - kFirstCountColumn);
    if (mode_ != kTreasureMode) {
        const std::uint32_t offset = index == 0 ? kNodeFirstCount : kNodeSecondCount;
        return game.WriteInt16(node + offset, value) ? std::optional(Int16Text(value)) : std::nullopt;
    }
    const TreasureListLayout& treasures = session_.edition.treasures;
    const Address at = node + treasures.values[index];
    if (treasures.width == Width::Int32)
        return game.WriteInt32(at, value) ? std::optional(std::to_string(value)) : std::nullopt;
    return game.WriteInt16(at, value) ? std::optional(Int16Text(value)) : std::nullopt;
}

void Inventory::OwnAll() {
    if (session_.game.open() && ShowsChosenMode()) {
        if (!GridIsCurrent())
            LoadGrid();
        const std::int32_t counts[2] = {NumberFromText(form_.Text(kFirstCountBox)),
                                        NumberFromText(form_.Text(kSecondCountBox))};
        const std::vector<Address> nodes = ShownNodes(rows_.size());
        for (std::size_t row = 0; row < nodes.size() && row < rows_.size(); ++row) {
            for (int column : {kFirstCountColumn, kSecondCountColumn}) {
                const std::int32_t count = counts[column - kFirstCountColumn];
                if (const std::optional<std::string> written = WriteCount(nodes[row], column, count)) {
                    rows_[row][static_cast<std::size_t>(column)] = *written;
                    form_.SetCell(kItemGrid, static_cast<int>(row), column, *written);
                }
            }
        }
    }
    PlaySound(form_, PromptSound::On);
}

void Inventory::AddSelected() {
    if (!session_.game.found()) {
        form_.ShowMessage("游戏没有运行", "注意");
    } else if (session_.game.open() && ShowsChosenMode() && AddsTo()) {
        // Taken before the grid is loaded again: a load may learn, and
        // the pick list's rows then stand for other records.
        std::vector<Swd4Record> picked;
        for (int row : form_.SelectedRows(kPickList))
            picked.push_back(picks_.RecordAt(row));
        if (!GridIsCurrent())
            LoadGrid();
        bool full = false;
        std::vector<std::string> names;
        ImportedWriteConsent consent(form_);
        for (const Swd4Record& record : picked) {
            const Added added = AddOne(record, consent);
            if (added == Added::Yes)
                names.push_back(record.name);
            full = added == Added::Full;
            if (added == Added::Stop || full)
                break;
        }
        NameAdded(form_, names);
        if (!GridIsCurrent())
            LoadGrid();
        if (full)
            form_.ShowMessage("已经到达修改能添加的最大数量", "注意");
    }
    PlaySound(form_, PromptSound::On);
}

// The node goes in whole first and the link to it last, so that the game
// never walks into a half-built node, and only onto a list whose end the
// walk saw: a list cut short by its bound, a cycle or a failed read would
// lose what lies beyond the link. The free area is searched afresh each
// time, over every list's nodes, because the game may have moved or dropped
// nodes since the last add.
Inventory::Added Inventory::AddOne(const Swd4Record& record, ImportedWriteConsent& consent) {
    const std::string code = std::to_string(record.code);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row][kCodeColumn] == code) {
            ShowExisting(static_cast<int>(row));
            return Added::Skipped;
        }
    }
    if (!MayBuild(form_, record, consent))
        return Added::Skipped;
    const GameSession& game = session_.game;
    const Edition& edition = session_.edition;
    const ListShape shape = ItemListShape(edition);
    const Address head = ListHead(session_, mode_);
    const auto listChanging = [&] {
        form_.ShowMessage(IsMagicMode(mode_) ? "游戏的法术列表正在变化，没有添加，请稍后再试"
                                             : "游戏的物品列表正在变化，没有添加，请稍后再试",
                          "注意");
        return Added::Stop;
    };
    const ListWalk list = WalkListFrom(game, head, kMaxListNodes, shape);
    if (!list.ReachedRealEnd())
        return listChanging();
    std::set<Address> heads;
    std::vector<Address> taken;
    for (int mode = kOwnedMode; mode < kTreasureMode; ++mode) {
        if (!ListIsRead(edition, mode) || !heads.insert(ListHead(session_, mode)).second)
            continue;
        const ListWalk walk = WalkListFrom(game, ListHead(session_, mode), kMaxListNodes, shape);
        // Nodes past a pointer that could not be read are unknown, and the
        // free area might hand out one of them while it is linked.
        if (walk.readFailed)
            return listChanging();
        taken.insert(taken.end(), walk.nodes.begin(), walk.nodes.end());
    }
    const std::optional<Address> node = FreeNode(edition, taken);
    if (!node)
        return Added::Full;

    const std::int32_t first = NumberFromText(form_.Text(kFirstCountBox));
    const std::int32_t second = NumberFromText(form_.Text(kSecondCountBox));
    const Address link = list.nodes.empty() ? head : list.nodes.back() + edition.listNodes.next;
    const WritePlan plan{{*node, NodeImage(edition, record.code, record.name, *record.values, first, second)},
                         {link, Int32Bytes(static_cast<std::int32_t>(*node))}};
    if (!ApplyWrites(game, plan)) {
        form_.ShowMessage(kNodeNotWritten, "注意");
        return Added::Stop;
    }
    AddRow({std::to_string(rows_.size() + 1), code, NodeNameOf(record.name), Int16Text(first),
            Int16Text(second)});
    return Added::Yes;
}

void Inventory::ShowExisting(int row) {
    for (int selected : form_.SelectedRows(kItemGrid))
        form_.SelectRow(kItemGrid, selected, false);
    form_.SelectRow(kItemGrid, row, true);
    form_.ScrollToRow(kItemGrid, row);
}

// The edition's dumped list in the RecordTables' own format, to copy from:
// a game of the supported release shows the numbers its own nodes carry.
void Inventory::Dump() {
    if (session_.game.open()) {
        std::vector<Swd4Record> records;
        const Address head = session_.addresses[session_.edition.dumpedList];
        const ListWalk walk =
            WalkListFrom(session_.game, head, kMaxListNodes, ItemListShape(session_.edition));
        for (Address node : walk.nodes) {
            const std::optional<NodeView> view = ReadNode(session_.game, node);
            if (!view)
                break;
            records.push_back({view->code, view->name, view->values});
        }
        form_.SetText(kDumpBox, FormatRecordTable(records));
        Learn(walk);
    }
    PlaySound(form_, PromptSound::On);
}

} // namespace kelvane::swd4
