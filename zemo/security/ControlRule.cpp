#include "zemo/security/ControlRule.h"

namespace ZEMO {

ControlEffect controlEffect(std::string_view rule, platform::Request request) {
    const char noRun = rule.size() > 0 ? rule[0] : ' ';
    const char view = rule.size() > 1 ? rule[1] : ' ';
    if (noRun == '1')
        return view == 'D' || view == 'd' ? ControlEffect::Disable : ControlEffect::Hide;
    // A zero byte ends a short answer: it counts as the blank it stands for.
    if (noRun == '2' && request == platform::Request::Change && view != ' ' && view != '\0')
        return ControlEffect::Disable;
    return ControlEffect::Unchanged;
}

} // namespace ZEMO
