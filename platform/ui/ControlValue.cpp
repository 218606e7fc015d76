/*
 * Moves values between a control and its bound field: formatting for display, checking and storing
 * what was typed, and telling how much may be typed. A picture, when the control has one, governs
 * all three; otherwise the field's own type does. Failures to store come back as errors with
 * Spanish text for the user.
 */
#include "platform/ui/ControlValue.h"

#include "platform/core/FixedText.h"
#include "platform/core/NumberText.h"
#include "platform/core/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::ui {

namespace {

Error tooLong(std::size_t length, std::size_t most) {
    return makeError(ErrorCategory::InvalidValue, "El texto tiene " + std::to_string(length) +
                                                      " caracteres y el campo admite " +
                                                      std::to_string(most) + ".");
}

std::string plainDisplay(const FieldRef& field) {
    switch (field.type) {
    case FieldType::Text:
        return std::string(clipTrailingBlanks(field.text()));
    case FieldType::Byte:
    case FieldType::Long:
        return std::to_string(field.whole());
    case FieldType::Real:
        return formatNumber(field.real(), 2);
    // A date has no plain form: without a usable picture it shows as empty, and plainStore refuses
    // it.
    case FieldType::Date:
        return {};
    }
    return {};
}

// A field without a picture: texts up to the field's width, whole numbers within their type.
Result<void> plainStore(const FieldRef& field, std::string_view text) {
    switch (field.type) {
    case FieldType::Text:
        // One byte of the field's size is held back, so a field of size 20 takes 19 characters.
        if (text.size() + 1 > field.size)
            return tooLong(text.size(), field.size - 1);
        field.setText(text);
        return {};
    case FieldType::Byte:
    case FieldType::Long:
    case FieldType::Real: {
        auto number = parseNumber(text, text);
        if (!number)
            return number.error();
        double value = number->value;
        if (field.type == FieldType::Real) {
            field.setReal(value);
            return {};
        }
        // A Byte takes 0 to 255 and a Long the 32-bit signed range. Both bounds are checked as
        // doubles before the cast, since converting an out-of-range double to an integer is
        // undefined.
        double low = field.type == FieldType::Byte ? 0 : std::numeric_limits<std::int32_t>::min();
        double high = field.type == FieldType::Byte ? 255 : std::numeric_limits<std::int32_t>::max();
        if (!number->decimalDigits.empty() || value < low || value > high)
            return makeError(ErrorCategory::InvalidValue,
                             "\"" + std::string(text) + "\" no es un número entero admitido por el campo.");
        field.setWhole(static_cast<std::int64_t>(value));
        return {};
    }
    case FieldType::Date:
        break;
    }
    return makeError(ErrorCategory::InvalidValue, "El campo no admite este valor.");
}

} // namespace

std::string ControlValue::display(const Control& control) {
    if (!control.field)
        return control.value;
    // A picture that does not parse falls through to the plain form here, whereas store returns
    // its error and leaves the field alone.
    if (!control.picture.empty()) {
        auto picture = Picture::parse(control.picture);
        if (picture)
            return picture->format(control.field);
    }
    return plainDisplay(control.field);
}

Result<void> ControlValue::store(const Control& control, std::string_view text) {
    // The control's own maximum is tested first, even with no field bound. Passing it does not
    // waive the field's width, which plainStore still checks.
    if (control.maxLength > 0 && text.size() > static_cast<std::size_t>(control.maxLength))
        return tooLong(text.size(), static_cast<std::size_t>(control.maxLength));
    // With no field there is nothing to write, yet this succeeds; display then returns the
    // control's value, which the caller has to set itself.
    if (!control.field)
        return {};
    if (!control.picture.empty()) {
        auto picture = Picture::parse(control.picture);
        if (!picture)
            return picture.error();
        return picture->parseEntry(text, control.field);
    }
    return plainStore(control.field, text);
}

// The control's maximum wins outright; otherwise the narrower of text field and picture counts. A
// text field of size 31 with a picture 4 wide gives 4, and without the picture 30. A result of 0
// means no limit is known, as for a number without a picture.
std::size_t ControlValue::limit(const Control& control) {
    if (control.maxLength > 0)
        return static_cast<std::size_t>(control.maxLength);
    if (!control.field)
        return 0;
    std::size_t const text =
        control.field.type == FieldType::Text && control.field.size > 0 ? control.field.size - 1 : 0;
    if (!control.picture.empty()) {
        if (auto picture = Picture::parse(control.picture))
            return text > 0 ? std::min(text, picture->width()) : picture->width();
    }
    return text;
}

} // namespace platform::ui
