#pragma once

namespace ZEMO {

// The body of a procedure whose window does not exist yet: it opens nothing, says so in the log
// and leaves GlobalResponse cancelled, as a window that refused to open would.
void notYetBuilt(const char* procedure);

} // namespace ZEMO
