/*
 * Builds two views, equipment first and policy links second, and hands both to the caller. The
 * order in the set and the order of the addField calls are what the lists rely on.
 */
#include "zemo/data/EquipmentListViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"

namespace ZEMO {

using platform::data::ViewManager;

namespace {

// Table number of a view's own table; joined tables use the number that addJoin returns.
constexpr std::size_t primary = 0;

} // namespace

ListViewSet equipmentPolicyListViews() {
    auto equipment = std::make_unique<ViewManager>(Access::MAQ.get());
    equipment->addField(primary, Fields::MAQ::NRO_MAQUINA);
    equipment->addField(primary, Fields::MAQ::DESCRIPCION);
    equipment->addField(primary, Fields::MAQ::AREA);

    auto links = std::make_unique<ViewManager>(Access::PMQ.get());
    std::size_t const policy =
        links->addJoin(Access::POL.get(), Keys::POL::POLLLAVE, {Fields::PMQ::NRO_POLIZA});
    links->addField(primary, Fields::PMQ::NRO_POLIZA);
    links->addField(policy, Fields::POL::F_INICIO);
    links->addField(policy, Fields::POL::F_VENCE);
    links->addField(policy, Fields::POL::CORREDOR);
    links->addField(policy, Fields::POL::CIA_SEGUROS);
    links->addField(policy, Fields::POL::TIPO_POLIZA);
    links->addField(primary, Fields::PMQ::NRO_MAQUINA);
    // Comes from the joined policy, so it is blank when the policy is missing, while
    // PMQ:NRO_POLIZA above still holds the link's number.
    links->addField(policy, Fields::POL::NRO_POLIZA);

    ListViewSet views;
    views.push_back(std::move(equipment));
    views.push_back(std::move(links));
    return views;
}

} // namespace ZEMO
