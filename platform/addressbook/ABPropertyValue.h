#pragma once
// The value of one record property (the platform's CFTypeRef in ABRecordSetValue / ABRecordCopyValue): none,
// a string, or a labelled list.

#include "platform/addressbook/ABMultiValue.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

class ABPropertyValue {
public:
    ABPropertyValue() = default; // none
    ABPropertyValue(std::nullptr_t) {}
    ABPropertyValue(std::nullopt_t) {}
    ABPropertyValue(QString text)
        : value_(std::move(text))
    {
    }
    ABPropertyValue(const std::optional<QString> &text)
    {
        if (text)
            value_ = *text;
    }
    ABPropertyValue(ABMultiValueRef list)
    {
        if (list)
            value_ = std::move(list);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isString() const { return std::holds_alternative<QString>(value_); }
    bool isMultiValue() const { return std::holds_alternative<ABMultiValueRef>(value_); }

    // The string, or none when the value is none or a list.
    std::optional<QString> toString() const
    {
        if (const auto *text = std::get_if<QString>(&value_))
            return *text;
        return std::nullopt;
    }
    // The list, or null when the value is none or a string.
    ABMultiValueRef toMultiValue() const
    {
        if (const auto *list = std::get_if<ABMultiValueRef>(&value_))
            return *list;
        return nullptr;
    }

private:
    std::variant<std::monostate, QString, ABMultiValueRef> value_;
};
