/*
 * Copies a fixed table of Spanish wordings, one entry at a time, into the translator a caller
 * hands over. Keys are whole texts or patterns with one "*", which the translator tells apart as
 * it takes them. In these literals a hex escape swallows every hex digit after it, so a letter
 * from a to f right behind one needs a split literal.
 */
#include "platform/services/TranslationTables.h"

#include "platform/services/TranslatorClass.h"

#include <array>
#include <utility>

namespace platform {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Windows-1252: \xe1 is "á", \xe9 "é", \xf3 "ó".
constexpr std::array spanish{
    Entry{"View Record", "Ver registro"},
    Entry{"Adding a * Record", "Agregando un registro de *"},
    Entry{"Changing a * Record", "Cambiando un registro de *"},
    Entry{"Deleting a * Record", "Borrando un registro de *"},
    Entry{"Record Will Be Added", "El registro ser\xe1 agregado"},
    Entry{"Record Will Be Changed", "El registro ser\xe1 cambiado"},
    Entry{"Record Will Be Deleted", "El registro ser\xe1 borrado"},
    Entry{"Browsing Records", "Consultando registros"},
    Entry{"Setup Printer", "Configurar la impresora"},
    Entry{"Exit this application", "Salir de la aplicaci\xf3n"},
    Entry{"Windows Help", "Ayuda"},
    Entry{"View the contents of the help file", "Ver el contenido de la ayuda"},
    Entry{"Search for help on a subject", "Buscar ayuda sobre un tema"},
    Entry{"How to use Windows Help", "C\xf3mo usar la ayuda"},
};

} // namespace

bool addTranslationTable(TranslatorClass& translator, std::string_view name) {
    if (name != "es")
        return false;
    // Entries already in the translator stay, except those with the same text, which are replaced.
    // Each call locks by itself, so a lookup on another thread can meet a half-added table.
    for (const auto& [text, translation] : spanish)
        translator.addTranslation(text, translation);
    return true;
}

} // namespace platform
