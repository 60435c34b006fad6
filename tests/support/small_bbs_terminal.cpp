// The small BBS started in a pseudo-terminal: built with the terminal
// harness, so the tests that only run processes need no libvterm.

#include "tests/support/small_bbs.h"
#include "tests/terminal/terminal_session.h"

#include <utility>

namespace small_bbs {

bool Bbs::Start(TerminalSession& t, Environment env) const {
  for (auto& variable : Env()) env.push_back(std::move(variable));
  return t.Start(XferbyBinary(), {"C:\\BBS"}, env, run);
}

}  // namespace small_bbs
