/*
 * Checks how a translator turns interface texts into their replacements. A text with no entry
 * comes back unchanged, an exact entry wins over a pattern with a star, and Kill brings back the
 * untranslated state. Three of the tests fill a translator by hand, one of them while other
 * threads read it; the last one loads a whole table by its language code. Init comes first in each
 * test, before entries are added.
 */
#include "platform/services/TranslationTables.h"
#include "platform/services/TranslatorClass.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace platform;

TEST(TranslatorClass, IdentityUntilATranslationIsAdded) {
    TranslatorClass translator;
    translator.Init();
    EXPECT_EQ(translator.translate("&Insertar"), "&Insertar");
    EXPECT_EQ(translator.translate(""), "");

    translator.addTranslation("&Insertar", "&Insert");
    translator.addTranslation("Salir", "Exit");
    translator.addTranslation("Salir", "Quit"); // a later entry replaces the earlier one
    EXPECT_EQ(translator.translate("&Insertar"), "&Insert");
    EXPECT_EQ(translator.translate("Salir"), "Quit");
    EXPECT_EQ(translator.translate("salir"), "salir"); // texts match exactly
    EXPECT_EQ(translator.translate("&Borrar"), "&Borrar");

    // Kill drops the entries, so the text that gave "Quit" above is its own translation again.
    // Lookups still work afterwards.
    translator.Kill();
    EXPECT_EQ(translator.translate("Salir"), "Salir");
}

TEST(TranslatorClass, LookupsFromManyThreadsWhileTheTableGrows) {
    TranslatorClass translator;
    translator.Init();
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            // Every reader asks for the same 100 texts 20 times over (2000 lookups, i % 100), so
            // lookups overlap with the insertions below.
            for (int i = 0; i < 2000; ++i) {
                std::string const text = "Texto " + std::to_string(i % 100);
                std::string const shown = translator.translate(text);
                // Both answers are right because the entry may not be in yet; a mixed or foreign
                // text is not. The assertion leaves this lambda alone, so one failing reader does
                // not stop the others.
                ASSERT_TRUE(shown == text || shown == "Text " + std::to_string(i % 100)) << shown;
            }
        });
    }
    for (int i = 0; i < 100; ++i)
        translator.addTranslation("Texto " + std::to_string(i), "Text " + std::to_string(i));
    // The readers hold the translator by reference, so they must end before it is destroyed. After
    // the joins the table is complete.
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(translator.translate("Texto 42"), "Text 42");
}

TEST(TranslatorClass, PatternsCarryTheTextUnderTheirStar) {
    TranslatorClass translator;
    translator.Init();
    translator.addTranslation("Adding a * Record", "Agregando un registro de *");
    translator.addTranslation("Adding a POL Record", "Nueva poliza"); // exact wins over the pattern
    translator.addTranslation("* items", "elementos"); // a translation without a star drops the part
    struct Case {
        const char* text;
        const char* shown;
    };
    // "Adding a Record" stays as it is because the parts around the star, "Adding a " and "
    // Record", need 16 characters and it has 15: one blank cannot serve both. In "12 items" the
    // star takes "12", which the translation then drops.
    for (const Case& c :
         {Case{"Adding a IND Record", "Agregando un registro de IND"},
          Case{"Adding a POL Record", "Nueva poliza"},
          Case{"Adding a  Record", "Adding a  Record"}, // nothing under the star
          Case{"Adding a Record", "Adding a Record"},
          Case{"adding a PIN Record", "adding a PIN Record"}, // case matters
          Case{"Adding a PIN Record!", "Adding a PIN Record!"}, Case{"12 items", "elementos"}}) {
        EXPECT_EQ(translator.translate(c.text), c.shown) << c.text;
    }
    translator.Kill();
    EXPECT_EQ(translator.translate("Adding a IND Record"), "Adding a IND Record");
}

TEST(TranslationTables, SpanishCoversThePlatformsOwnTexts) {
    TranslatorClass translator;
    translator.Init();
    EXPECT_FALSE(addTranslationTable(translator, "xx"));
    EXPECT_EQ(translator.translate("View Record"), "View Record") << "an unknown table adds nothing";
    ASSERT_TRUE(addTranslationTable(translator, "es"));
    struct Case {
        const char* text;
        const char* shown;
    };
    // Expected texts are Windows-1252 bytes: \xe1 is á and \xf3 is ó. The last text has no entry
    // and passes through.
    for (const Case& c :
         {Case{"View Record", "Ver registro"}, Case{"Adding a POL Record", "Agregando un registro de POL"},
          Case{"Changing a PMQ Record", "Cambiando un registro de PMQ"},
          Case{"Record Will Be Added", "El registro ser\xe1 agregado"},
          Case{"Browsing Records", "Consultando registros"}, Case{"Setup Printer", "Configurar la impresora"},
          Case{"Windows Help", "Ayuda"}, Case{"How to use Windows Help", "C\xf3mo usar la ayuda"},
          Case{"Registro de Polizas", "Registro de Polizas"}}) {
        EXPECT_EQ(translator.translate(c.text), c.shown) << c.text;
    }
}
