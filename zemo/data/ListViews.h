#pragma once

#include "platform/data/ViewManager.h"

#include <memory>
#include <vector>

namespace ZEMO {

using ListViewSet = std::vector<std::unique_ptr<platform::data::ViewManager>>;

// The views the lists of each browse project, over the calling thread's tables, one per list in
// the order of the window's lists.

// QEL020: the AEAx classes, IND:INDICE and IND:DESCRIPCION, no joins.
ListViewSet classListViews();

} // namespace ZEMO
