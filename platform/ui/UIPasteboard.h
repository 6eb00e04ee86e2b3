#pragma once
// The general pasteboard: one text, nil until something is copied.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <memory>
#include <optional>

class UIPasteboard : public NSObject {
public:
    NS_CLASS_NAME(UIPasteboard)

    static std::shared_ptr<UIPasteboard> generalPasteboard();

    const std::optional<QString> &string() const { return string_; }
    void setString(const std::optional<QString> &string) { string_ = string; }

protected:
    friend class NSObject; // NSObject::make
    UIPasteboard() = default;

private:
    std::optional<QString> string_;
};
