/*
 * Converts test text between UTF-8 literals and Windows-1252 record fields, where a text that
 * cannot be stored becomes a test failure.
 */
#include "FieldText.h"

#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"

#include <gtest/gtest.h>
#include <span>

namespace test_support {

void setText(char* field, std::size_t size, std::string_view utf8Text) {
    auto converted = platform::utf8ToCp1252(utf8Text);
    ASSERT_TRUE(converted.ok()) << converted.error().text;
    // Strictly less: a 5-byte field takes 4 bytes of text at most.
    ASSERT_LT(converted.value().size(), size) << "text too long for its field: " << utf8Text;
    ASSERT_TRUE(platform::copyToField(std::span<char>(field, size), converted.value()));
}

std::string utf8(std::string_view cp1252) {
    return platform::cp1252ToUtf8(cp1252);
}

} // namespace test_support
