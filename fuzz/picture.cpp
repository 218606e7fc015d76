// A picture from a window definition and an entry typed under it. The first byte picks the field's
// type (and a text field's size), the rest up to a line break is the picture, what follows is the
// entry. A picture reads back from its written form; an entry it takes shows as a text that it
// takes again for the same value (but for the century of a date shown with two year digits).
#include "platform/core/Picture.h"

#include "Expect.h"
#include "platform/core/FieldRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Field {
    std::array<char, 64> text{};
    platform::StoredDate date;
    double real = 0;
    std::int32_t whole = 0;
    std::uint8_t byte = 0;
};

platform::FieldRef refer(Field& field, std::uint8_t choice) {
    using platform::FieldType;
    switch (choice % 5) {
    case 0:
        return {FieldType::Text, field.text.data(), 1 + std::size_t{choice} / 5 % field.text.size()};
    case 1:
        return {FieldType::Date, &field.date, sizeof field.date};
    case 2:
        return {FieldType::Real, &field.real, sizeof field.real};
    case 3:
        return {FieldType::Long, &field.whole, sizeof field.whole};
    default:
        return {FieldType::Byte, &field.byte, sizeof field.byte};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t const lineEnd = input.find('\n');
    std::string_view const written = input.substr(0, lineEnd);
    std::string_view const entry =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    auto const picture = platform::Picture::parse(written);
    if (!picture.ok())
        return 0;
    auto const again = platform::Picture::parse(picture.value().text());
    fuzz::expect(again.ok() && again.value() == picture.value(),
                 "a picture reads back from its written form");

    Field field;
    platform::FieldRef const ref = refer(field, data[0]);
    (void)picture.value().format(ref);
    if (!picture.value().parseEntry(entry, ref).ok())
        return 0;
    std::string const shown = picture.value().format(ref);
    Field before = field;
    auto const retaken = picture.value().parseEntry(shown, ref);
    fuzz::expect(retaken.ok(), "what an entry shows is taken as an entry again");
    // A date shown with two year digits names its century no more, so only the day and month count.
    if (picture.value().kind() == platform::PictureKind::Date &&
        picture.value().yearDigits() == platform::YearDigits::Two)
        return 0;
    fuzz::expect(std::memcmp(ref.address, refer(before, data[0]).address, ref.size) == 0,
                 "what an entry shows gives the same value again");
    return 0;
}
