#include "platform/data/ViewPage.h"

#include "platform/data/FieldCodec.h"

namespace platform::data {

std::string_view ViewPage::text(std::size_t row, std::size_t column) const {
    const Cell& value = cell(row, column);
    return std::string_view(m_text).substr(value.textOffset, value.textLength);
}

StoredDate ViewPage::date(std::size_t row, std::size_t column) const {
    StoredDate date;
    codec::loadDate(&date, cell(row, column).integer);
    return date;
}

} // namespace platform::data
