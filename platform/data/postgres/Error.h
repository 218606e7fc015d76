#pragma once

#include "platform/core/Result.h"

#include <libpq-fe.h>

namespace platform::data::postgres {

// The error of a failed libpq call: the category its SQLSTATE falls in (a lost connection when
// there is no result or the connection broke), the server's message and the SQLSTATE itself.
Error makeError(PGconn* connection, PGresult const* result);

} // namespace platform::data::postgres
