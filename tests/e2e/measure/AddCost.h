#pragma once

namespace kelvane::e2e {

// What the journal adds to one SWD3 item add under Wine: the add's own
// reads and writes (the walk of the owned-item list, the node, its block
// headers and the link) made through a session of this process on a
// stand-in, alternately as one operation and plainly, the game's bytes put
// back between rounds. Prints the time of each kind per add.
int MeasureAddCost(int rounds);

} // namespace kelvane::e2e
