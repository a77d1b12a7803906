#pragma once

namespace kelvane::e2e {

// The SWD3W trainer open with its walking speed on while stand-in games are
// started and killed `rounds` times; prints its figures and returns the
// process exit status (0: every check held).
int RunSoak(int rounds);

} // namespace kelvane::e2e
