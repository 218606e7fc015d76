#pragma once

#include "platform/browse/ListQueue.h"

namespace ZEMO {

// The rows a list shows, one per visible record: the projected values in view order, the mark
// byte and where the row's record stands in the view. The procedure frame allocates one per list
// and the list fills it.
using ListQueue = platform::browse::ListQueue;

} // namespace ZEMO
