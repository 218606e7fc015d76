#pragma once

#include "platform/core/ListColumn.h"
#include "platform/core/ListGroup.h"
#include "platform/core/Result.h"

#include <string_view>
#include <vector>

namespace platform {

// The columns of a list, read from its format string. Each column is written
//
//     width [L|R|C|D] [(indent)] [|] [M] [?] [~header~ [L|R|C|D] [(indent)]] [@picture@] [?]
//
// for example "68L(2)|M~No. Poliza~@s16@?": 68 wide, left-justified with indent 2, a right border,
// resizable, headed "No. Poliza", shown with @s16 and flagged. "|", "M" and "?" may come in any order
// between the parts. A group "[columns](width)|M~header~" spans the columns inside the brackets with
// one header of its own; groups do not nest. The format string is Windows-1252, like the headers.
class ListFormat {
public:
    static Result<ListFormat> parse(std::string_view format);

    std::vector<ListColumn> const& columns() const { return m_columns; }
    std::vector<ListGroup> const& groups() const { return m_groups; }

private:
    class Parser;

    std::vector<ListColumn> m_columns;
    std::vector<ListGroup> m_groups;
};

} // namespace platform
