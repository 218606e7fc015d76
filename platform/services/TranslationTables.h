#pragma once

#include <string_view>

namespace platform {

class TranslatorClass;

// The translation tables the platform brings for its own standard texts (form action messages, list
// status texts, the frame's standard menu help): "es" gives them in Spanish. The settings file names
// the table to use under [Idioma] Traducciones; with none, every text stays as the windows give it.
inline constexpr std::string_view languageSection = "Idioma";
inline constexpr std::string_view languageKey = "Traducciones";

// Adds the named table to `translator`; false, adding nothing, for a name it does not know.
bool addTranslationTable(TranslatorClass& translator, std::string_view name);

} // namespace platform
