/*
 * Builds the policy view and the entry view as two independent views; nothing here ties the
 * entries to a policy. PIN:NRO_POLIZA is projected with each entry, so a row carries the number of
 * the policy it belongs to.
 */
#include "zemo/data/PolicyListViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"

namespace ZEMO {

ListViewSet policyListViews() {
    auto policies = std::make_unique<platform::data::ViewManager>(Access::POL.get());
    for (std::size_t field : {Fields::POL::NRO_POLIZA, Fields::POL::F_INICIO, Fields::POL::F_VENCE,
                              Fields::POL::CORREDOR, Fields::POL::CIA_SEGUROS, Fields::POL::TIPO_POLIZA})
        policies->addField(0, field);
    auto entries = std::make_unique<platform::data::ViewManager>(Access::PIN.get());
    for (std::size_t field : {Fields::PIN::INDICE, Fields::PIN::TEXTO, Fields::PIN::NRO_POLIZA})
        entries->addField(0, field);
    ListViewSet views;
    views.push_back(std::move(policies));
    views.push_back(std::move(entries));
    return views;
}

} // namespace ZEMO
