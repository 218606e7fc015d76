#include "platform/services/TranslatorClass.h"

#include <mutex>

namespace platform {

void TranslatorClass::Init() {
    std::unique_lock lock(m_mutex);
    m_table.clear();
}

void TranslatorClass::Kill() {
    std::unique_lock lock(m_mutex);
    m_table.clear();
}

void TranslatorClass::addTranslation(std::string_view text, std::string_view translation) {
    std::unique_lock lock(m_mutex);
    m_table.insert_or_assign(std::string(text), std::string(translation));
}

std::string TranslatorClass::translate(std::string_view text) const {
    std::shared_lock lock(m_mutex);
    auto const found = m_table.find(text);
    return found == m_table.end() ? std::string(text) : found->second;
}

} // namespace platform
