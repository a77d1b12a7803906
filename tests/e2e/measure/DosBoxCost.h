#pragma once

namespace kelvane::e2e {

// Kelvane beside a stand-in DOSBox whose emulated memory is the given number
// of megabytes, and the minimal window beside them, held until the driver's
// input ends, as HoldIdle does. With `automatic` the Launcher's automatic
// opening is switched on (and opens the SWD1 trainer by itself); otherwise
// the SWD1 trainer is opened by its button with automatic opening off.
int HoldBesideDosBox(int megabytes, bool automatic);

} // namespace kelvane::e2e
