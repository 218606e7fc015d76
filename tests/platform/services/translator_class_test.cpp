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

    translator.Kill();
    EXPECT_EQ(translator.translate("Salir"), "Salir");
}

TEST(TranslatorClass, LookupsFromManyThreadsWhileTheTableGrows) {
    TranslatorClass translator;
    translator.Init();
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                std::string const text = "Texto " + std::to_string(i % 100);
                std::string const shown = translator.translate(text);
                ASSERT_TRUE(shown == text || shown == "Text " + std::to_string(i % 100)) << shown;
            }
        });
    }
    for (int i = 0; i < 100; ++i)
        translator.addTranslation("Texto " + std::to_string(i), "Text " + std::to_string(i));
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(translator.translate("Texto 42"), "Text 42");
}
