/*
 * Makes an item through NSObject::make and sets its segment and selection text exactly as given.
 */
#include "numberlibrary/selectMutipleBtnObject.h"

std::shared_ptr<selectMutipleBtnObject> selectMutipleBtnObject::create(const QString &code, const QString &isSelect)
{
    auto item = NSObject::make<selectMutipleBtnObject>();
    item->setCode(code);
    item->setIsSelect(isSelect);
    return item;
}
