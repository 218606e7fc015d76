#pragma once

#include "platform/core/FieldRef.h"
#include "platform/core/Result.h"
#include "platform/core/StoredDate.h"

#include <string>
#include <string_view>

namespace TARV {

// A field's value as data files write it: texts in UTF-8, dates as yyyy-mm-dd (empty for no date),
// numbers with "." for decimals and no grouping.

// Stores `text` into the field, refusing with a message (in Spanish, without the field's name, for
// the caller to prefix) a text that is too long or has a character Windows-1252 cannot hold, a date
// that does not exist or is not yyyy-mm-dd, and a number that does not parse or fit.
platform::Result<void> storeFieldText(platform::FieldRef field, std::string_view text);

// A date and a number in that form; storing the text again gives the same value.
std::string isoDate(platform::StoredDate date);
std::string plainNumber(double value);

} // namespace TARV
