#pragma once

// What the "物品" and "活物" tabs share: a grid of the records one container
// of the game holds, in the container's order, whose cells write into the
// record of their row; a count set through every row one read found; picks
// added by growing the container into memory allocated in the game; the
// container's records dumped to a file. A kind of record says how its
// container is read and grown and which field each column shows.

#include "base/Types.h"
#include "trainers/RowIdentity.h"
#include "trainers/swdcf/Learning.h"
#include "trainers/swdcf/RecordImages.h"
#include "trainers/swdcf/Session.h"
#include "trainers/swdcf/TabTools.h"
#include "ui/Form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane::swdcf {

// The ids of one tab's controls and what sets its kind's grid apart.
struct ContainerTabSetup {
    RecordKind kind;
    int grid;
    int pickList;
    int refresh;
    int dump;
    int deleteAll;
    int searchText;
    int gridSearch;
    int listSearch;
    int importRecords;
    int exportRecords;
    // The grid's columns: 0 is the row's number, the others fields of the record.
    int nameColumn;
    int codeColumn;
    std::uint32_t recordSize;
    std::uint32_t nameOffset;
    std::uint32_t nameBytes; // what the trainer writes, before the zero
    const char* dumpFile;
    const char* dumpedWhat; // the notice's words for what could not be read
    // Why a count is not set through a container that does not agree with
    // itself; none for a kind whose every read may be set through.
    const char* notSettable;
};

class ContainerTab {
  public:
    ContainerTab(const ContainerTab&) = delete;
    ContainerTab& operator=(const ContainerTab&) = delete;

  protected:
    // One read of the container: where its rows' records lie (in the game's
    // order) and the bytes through which the container reaches each (its
    // header's begin, a pointer to the record), whether its header agrees
    // with itself, and whether a count may be set through its rows.
    struct Container {
        std::vector<Address> records;
        std::vector<std::vector<RowIdentity>> reachedBy;
        bool sound = false;
        bool settable = false;
    };
    // Whether a cell may be written through the grid's rows now: not when
    // the container holds another number of rows than the grid, nor when
    // the kind refused (and told the player).
    enum class Writable { Yes, GridStale, Refused };

    ContainerTab(ui::Form& form, const Session& session, Learning& learning,
                 const std::vector<RecordImage>& images, const Prompts& prompts,
                 const ContainerTabSetup& setup);
    virtual ~ContainerTab() = default;

    virtual bool Attached() const = 0;
    virtual std::optional<Container> ReadContainer() const = 0;
    // How many rows the container holds now; nothing when it cannot be read.
    virtual std::optional<std::uint32_t> RowsInGame() const = 0;
    virtual Writable WritableNow() const = 0;
    virtual RecordGrid::Row RowOf(std::size_t index, const Bytes& record) const = 0;
    // Where a number column's field lies in the record.
    virtual std::uint32_t NumberOffset(int column) const = 0;
    // Nothing when the records were built in; else why not.
    virtual std::optional<std::string> Grow(const std::vector<const RecordImage*>& images) = 0;
    // After the grown container was read again.
    virtual void Added() = 0;
    // Empties the container of an attached game.
    virtual void DeleteAll() = 0;
    virtual std::optional<std::string> DumpBytes() const = 0;

    // The rows are emptied first: rows of an earlier read (perhaps of an
    // earlier game) never outlive a read that fails. Each read teaches.
    Container ReadGrid();
    void Refresh() { ReadGrid(); }
    // Sets the column of every row this read found to the box's number.
    void SetAll(int box, int column);

    ui::Form& form_;
    const Session& session_;
    Learning& learning_;
    const Prompts& prompts_;
    RecordGrid grid_;

  private:
    // What says which record a row shows: how the container reaches it, its
    // code and its name, from the bytes read.
    std::vector<RowIdentity> IdentityOf(Address record, const Bytes& bytes,
                                        std::vector<RowIdentity> reachedBy) const;
    void CurrentCellMoved(int row, int column);
    void EditCell(int row, int column);
    void AddSelected();
    void Dump();

    const std::vector<RecordImage>& images_;
    ContainerTabSetup setup_;
    GridSearch gridSearch_;
    ListSearch listSearch_;
};

} // namespace kelvane::swdcf
