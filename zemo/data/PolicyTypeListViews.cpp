/*
 * Builds the single view of the policy types, code first and description second, and passes its
 * ownership to the caller.
 */
#include "zemo/data/PolicyTypeListViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"

namespace ZEMO {

ListViewSet policyTypeListViews() {
    auto types = std::make_unique<platform::data::ViewManager>(Access::TPZ.get());
    types->addField(0, Fields::TPZ::TIPO_POLIZA);
    types->addField(0, Fields::TPZ::DESCRIPCION);
    ListViewSet views;
    views.push_back(std::move(types));
    return views;
}

} // namespace ZEMO
