#include "zemo/module/BrowseViews.h"

#include "platform/data/ViewManager.h"

namespace ZEMO {

// The browses' views are the data layer's views.
template class BrowseViews<platform::data::ViewManager>;

} // namespace ZEMO
