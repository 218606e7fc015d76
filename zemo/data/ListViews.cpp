/*
 * Builds the single view of the class list over this thread's IND table; the caller owns the
 * returned set.
 */
#include "zemo/data/ListViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"

namespace ZEMO {

ListViewSet classListViews() {
    auto classes = std::make_unique<platform::data::ViewManager>(Access::IND.get());
    classes->addField(0, Fields::IND::INDICE);
    classes->addField(0, Fields::IND::DESCRIPCION);
    ListViewSet views;
    views.push_back(std::move(classes));
    return views;
}

} // namespace ZEMO
