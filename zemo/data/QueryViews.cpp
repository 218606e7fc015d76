/*
 * Builds the view sets of the policy queries and of the broker list. The policy columns are chosen
 * by the caller by name and resolved to field numbers against the POL table, while the other views
 * have fixed columns.
 */
#include "zemo/data/QueryViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"
#include "libs/tarv/Keys.h"

#include <cassert>
#include <string>

namespace ZEMO {

namespace {

// The number of the POL field named "POL:<name>".
std::size_t policyField(std::string_view name) {
    // A linear search on the full name, "POL:" prefix included. The name must exist in POL: an
    // unknown one trips the assert below.
    const auto& fields = Access::POL->table().fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if ("POL:" + std::string(fields[field].name) == name)
            return field;
    }
    assert(false && "a field of POL");
    return 0;
}

} // namespace

ListViewSet policyQueryViews(std::span<const std::string_view> policyFields) {
    auto policies = std::make_unique<platform::data::ViewManager>(Access::POL.get());
    for (std::string_view field : policyFields)
        policies->addField(0, policyField(field));

    auto equipment = std::make_unique<platform::data::ViewManager>(Access::PMQ.get());
    // The returned number stands for the joined MAQ table in the addField calls below; 0 is PMQ
    // itself.
    std::size_t const machine =
        equipment->addJoin(Access::MAQ.get(), Keys::MAQ::MAQLLAVE, {Fields::PMQ::NRO_MAQUINA});
    equipment->addField(0, Fields::PMQ::NRO_MAQUINA);
    equipment->addField(machine, Fields::MAQ::DESCRIPCION);
    equipment->addField(machine, Fields::MAQ::F_ADQUIRI);
    equipment->addField(machine, Fields::MAQ::VALOR);
    equipment->addField(0, Fields::PMQ::NRO_POLIZA);
    // Blank when the machine is missing, unlike PMQ:NRO_MAQUINA above, which comes from the link.
    equipment->addField(machine, Fields::MAQ::NRO_MAQUINA);

    ListViewSet views;
    views.push_back(std::move(policies));
    views.push_back(std::move(equipment));
    return views;
}

ListViewSet brokerListViews() {
    auto brokers = std::make_unique<platform::data::ViewManager>(Access::CRR.get());
    brokers->addField(0, Fields::CRR::CORREDOR);
    brokers->addField(0, Fields::CRR::RAZON_SOCIAL);
    brokers->addField(0, Fields::CRR::TERCERO);
    ListViewSet views;
    views.push_back(std::move(brokers));
    return views;
}

} // namespace ZEMO
