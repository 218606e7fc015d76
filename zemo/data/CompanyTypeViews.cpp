/*
 * Builds the one view of the company list and moves its ownership to the caller through the set.
 * The order of the addField calls is the order of the row's values.
 */
#include "zemo/data/CompanyTypeViews.h"

#include "libs/tarv/Access.h"
#include "libs/tarv/Fields.h"

namespace ZEMO {

ListViewSet companyListViews() {
    auto companies = std::make_unique<platform::data::ViewManager>(Access::CSG.get());
    companies->addField(0, Fields::CSG::CIA_SEGUROS);
    companies->addField(0, Fields::CSG::RAZON_SOCIAL);
    companies->addField(0, Fields::CSG::TERCERO);
    ListViewSet views;
    views.push_back(std::move(companies));
    return views;
}

} // namespace ZEMO
