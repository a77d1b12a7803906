#pragma once

namespace kelvane::e2e {

// Kelvane as a user leaves it idle: automatic opening on and the SWD3 and
// SWD4 trainers open, no game running, beside the minimal window program;
// prints "ready" once both are so, keeps them until its input ends and ends
// them. Whoever measures their cost reads it from outside meanwhile.
int HoldIdle();

// Starts Kelvane and the minimal window program `runs` times each, in turns,
// and prints how long each took to show its window and its working set then.
int MeasureStartup(int runs);

} // namespace kelvane::e2e
