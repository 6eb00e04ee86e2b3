#pragma once
// A segment item of the seven-digit chooser: the segment and whether its button is selected ("1") or not ("0").
// The cells read and write isSelect, so a reused cell shows the state of the item it is given.

#include "platform/foundation/NSObject.h"

#include <QString>

#include <memory>

class selectMutipleBtnObject : public NSObject {
public:
    NS_CLASS_NAME(selectMutipleBtnObject)

    static std::shared_ptr<selectMutipleBtnObject> create(const QString &code, const QString &isSelect);

    const QString &code() const { return code_; }
    void setCode(const QString &code) { code_ = code; }
    const QString &isSelect() const { return isSelect_; }
    void setIsSelect(const QString &isSelect) { isSelect_ = isSelect; }

protected:
    friend class NSObject; // NSObject::make
    selectMutipleBtnObject() = default;

private:
    QString code_;
    QString isSelect_;
};
