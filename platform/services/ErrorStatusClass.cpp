/*
 * Keeps one status per thread, created when first asked for; after destroyForThisThread the next
 * request starts with a blank one.
 */
#include "platform/services/ErrorStatusClass.h"

#include <memory>

namespace platform {

namespace {
thread_local std::unique_ptr<ErrorStatusClass> t_status;
}

ErrorStatusClass& ErrorStatusClass::forThisThread() {
    if (!t_status)
        t_status = std::make_unique<ErrorStatusClass>();
    return *t_status;
}

void ErrorStatusClass::destroyForThisThread() {
    t_status.reset();
}

} // namespace platform
