#pragma once

namespace kelvane::e2e {

// The SWD3 trainer attached to a stand-in whose owned-item list has 100
// nodes; the grid of owned items is loaded the given number of times, each
// between two lines on the error output ("grid load N begins", "... ends"),
// so that what Kelvane asks of the Wine server in between can be counted in
// its trace. Kelvane is started with the trace channel the caller names in
// KELVANE_TRACE (for example "+server"); the driver and the stand-in are not.
int MeasureGridLoads(int loads);

} // namespace kelvane::e2e
