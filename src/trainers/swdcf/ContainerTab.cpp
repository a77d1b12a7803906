#include "trainers/swdcf/ContainerTab.h"

#include "launcher/ActName.h"
#include "launcher/TableText.h"
#include "text/ChineseText.h"
#include "trainers/RecordTable.h"

namespace kelvane::swdcf {

namespace {

constexpr int kNumberColumn = 0;

} // namespace

ContainerTab::ContainerTab(ui::Form& form, const Session& session, Learning& learning,
                           const std::vector<RecordImage>& images, const Prompts& prompts,
                           const ContainerTabSetup& setup)
    : form_(form), session_(session), learning_(learning), prompts_(prompts), grid_(form, setup.grid),
      images_(images), setup_(setup), gridSearch_(form, setup.grid, setup.nameColumn),
      listSearch_(form, setup.pickList) {
    form_.OnClick(setup.refresh, [this] {
        Refresh();
        prompts_.playOnSound();
    });
    form_.OnClick(setup.deleteAll, [this] {
        if (Attached()) {
            DeleteAll();
            Refresh();
        }
        prompts_.playOnSound();
    });
    form_.OnClick(setup.dump, [this] { Dump(); });
    form_.OnClick(setup.importRecords, [this] { learning_.Import(); });
    form_.OnClick(setup.exportRecords, [this] { learning_.Export(); });
    form_.OnClick(setup.gridSearch, [this] {
        gridSearch_.Search(form_.Text(setup_.searchText));
        prompts_.playOnSound();
    });
    form_.OnClick(setup.listSearch, [this] {
        listSearch_.Search(form_.Text(setup_.searchText));
        prompts_.playOnSound();
    });
    form_.OnMouseUp(setup.pickList, [this] { AddSelected(); });
    form_.OnCurrentCell(setup.grid, [this](int row, int column) { CurrentCellMoved(row, column); });
    form_.OnCellEdit(setup.grid, [this](int row, int column) { EditCell(row, column); });
}

ContainerTab::Container ContainerTab::ReadGrid() {
    std::vector<RecordGrid::Row> rows;
    std::vector<RecordGrid::Shown> identities;
    std::vector<ReadRecord> read;
    Container shown;
    const std::optional<Container> container = Attached() ? ReadContainer() : std::nullopt;
    bool whole = container && container->sound;
    for (std::size_t index = 0; container && index < container->records.size(); ++index) {
        const Address record = container->records[index];
        const Bytes bytes = session_.game.ReadBytes(record, setup_.recordSize);
        const bool readWhole = bytes.size() == setup_.recordSize;
        rows.push_back(RowOf(rows.size(), bytes));
        shown.records.push_back(readWhole ? record : 0);
        if (readWhole)
            identities.push_back({record, IdentityOf(record, bytes, container->reachedBy.at(index))});
        else
            identities.push_back({});
        whole = whole && readWhole;
        read.push_back({record, bytes});
    }
    if (container) {
        shown.sound = container->sound;
        shown.settable = container->settable;
    }
    grid_.Show(std::move(rows), std::move(identities));
    if (Attached())
        learning_.FromGame(setup_.kind, session_.game, read, whole);
    return shown;
}

std::vector<RowIdentity> ContainerTab::IdentityOf(Address record, const Bytes& bytes,
                                                  std::vector<RowIdentity> reachedBy) const {
    const std::uint32_t code = NumberOffset(setup_.codeColumn);
    reachedBy.push_back(PartOf(record, bytes, code, 4));
    reachedBy.push_back(PartOf(record, bytes, setup_.nameOffset, setup_.nameBytes + 1));
    return reachedBy;
}

// The game adds and drops records as it runs: a grid that no longer holds
// as many rows as the container, or a cell that shows nothing, is read
// again.
void ContainerTab::CurrentCellMoved(int row, int column) {
    gridSearch_.StartAfter(row);
    if (!Attached())
        return;
    const std::optional<std::uint32_t> rows = RowsInGame();
    if (!rows || static_cast<int>(*rows) != grid_.rowCount() || form_.Cell(setup_.grid, row, column).empty())
        Refresh();
}

// A row stands for the record it showed: the write goes there only while
// the container still reaches that record at the row's place and it still
// has the code and name shown. Otherwise nothing is written, the grid is
// read again and the player told: the row may show another record by now,
// though the container holds as many as before.
void ContainerTab::EditCell(int row, int column) {
    if (!Attached() || !grid_.HasCell(row, column) || column == kNumberColumn) {
        grid_.Restore(row, column);
        return;
    }
    const Writable writable = WritableNow();
    if (writable == Writable::Refused) {
        grid_.Restore(row, column);
        return;
    }
    if (writable == Writable::GridStale) {
        ShowListChanged(form_, [this] { Refresh(); });
        return;
    }
    const RecordGrid::Shown shown = grid_.ShownAt(row);
    if (!AimStillHolds(session_.game, form_, shown.identity, [this] { Refresh(); }))
        return;
    const std::string typed = form_.Cell(setup_.grid, row, column);
    std::string text;
    bool written = false;
    if (column == setup_.nameColumn) {
        text = FittedName(typed, setup_.nameBytes);
        written = session_.game.WriteText(shown.record + setup_.nameOffset,
                                          ConvertChineseText(text, ChineseConversion::GbkToBig5));
    } else {
        const std::int32_t value = NumberFromText(typed);
        text = std::to_string(value);
        written = session_.game.WriteInt32(shown.record + NumberOffset(column), value);
    }
    if (written) {
        grid_.Set(row, column, text);
        grid_.Wrote(session_.game, row);
    } else {
        grid_.Restore(row, column);
    }
}

// Only through the rows this read found, and only while the container
// agrees with itself: a count beyond its records would aim past them.
void ContainerTab::SetAll(int box, int column) {
    const Container shown = ReadGrid();
    const std::int32_t value = NumberFromText(form_.Text(box));
    if (!shown.records.empty() && !shown.settable && setup_.notSettable != nullptr)
        ShowRefusal(form_, setup_.notSettable);
    for (std::size_t row = 0; shown.settable && row < shown.records.size(); ++row) {
        const Address record = shown.records[row];
        if (record != 0 && session_.game.WriteInt32(record + NumberOffset(column), value))
            grid_.Set(static_cast<int>(row), column, std::to_string(value));
    }
    prompts_.playOnSound();
}

// Each picked record that the game does not hold yet and whose bytes are
// known; nothing is moved when none is new. The picks are taken by code
// before the read, which may learn a record and move the rows.
void ContainerTab::AddSelected() {
    const std::vector<int> picked = PickedCodes(form_, setup_.pickList, images_);
    Refresh();
    if (Attached() && !picked.empty()) {
        const NewRecords records = PickNewRecords(grid_, setup_.codeColumn, images_, picked);
        if (!records.unknownNames.empty())
            ShowRefusal(form_, UnknownRecordsText(records.unknownNames));
        if (!records.known.empty() && ConfirmImportedRecords(form_, records.known)) {
            if (const std::optional<std::string> refusal = Grow(records.known)) {
                ShowRefusal(form_, *refusal);
            } else {
                std::vector<std::string> names;
                for (const RecordImage* image : records.known)
                    names.push_back(image->name);
                NameAdded(form_, names);
                Refresh();
                Added();
            }
        }
    }
    prompts_.playOnSound();
}

void ContainerTab::Dump() {
    if (Attached() && !WriteDump(form_, setup_.dumpFile, DumpBytes(), setup_.dumpedWhat))
        return;
    prompts_.playOnSound();
}

} // namespace kelvane::swdcf
